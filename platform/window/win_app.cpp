#include "platform/window/win_app.h"

#include "platform/window/message_queue.h"

namespace {

CWinApp* currentApp = nullptr;

}  // namespace

int __argc = 0;
char** __argv = nullptr;

CWinApp::CWinApp() {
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
    return m_nExitCode;
}

// Without a main window nothing would ever end the loop, so it ends at once with code 0.
int CWinApp::Run() {
    if (!m_pMainWnd)
        PostQuitMessage(0);
    m_nExitCode = AfxRunMessageLoop();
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
