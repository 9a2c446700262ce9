/*
 * Keeps the first constructed application object as the current one and drives it from AfxWinMain:
 * InitInstance, then ExitInstance if that fails, otherwise Run, whose message loop ends in
 * ExitInstance.
 */
#include "platform/win_app.h"

#include "platform/message_queue.h"

namespace {

CWinApp* currentApp = nullptr;

}  // namespace

int __argc = 0;
char** __argv = nullptr;

CWinApp::CWinApp() {
    // A second object constructed later never replaces the first.
    if (!currentApp)
        currentApp = this;
}

CWinApp::~CWinApp() {
    if (currentApp == this)
        currentApp = nullptr;
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

int CWinApp::ExitInstance() {
    return 0;
}

int CWinApp::Run() {
    AfxRunMessageLoop();
    return ExitInstance();
}

CWinApp* AfxGetApp() {
    return currentApp;
}

int AfxWinMain(int argc, char** argv) {
    __argc = argc;
    __argv = argv;
    CWinApp* app = AfxGetApp();
    if (!app)
        return 1;
    if (!app->InitInstance())
        return app->ExitInstance();
    return app->Run();
}
