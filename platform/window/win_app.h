// The application object and the program's start.
//
// The program defines exactly one static object of a CWinApp subclass; its constructor makes it
// the current application. AfxWinMain, called by the entry point, runs that object: InitInstance,
// then either ExitInstance at once (InitInstance returned FALSE) or Run.
#pragma once

#include "platform/base/win_types.h"
#include "platform/window/message_map.h"

class CWnd;

// Command id of the help command; an application's message map routes it (ON_COMMAND).
inline constexpr UINT ID_HELP = 0xE146;

class CWinApp : public CCmdTarget {
public:
    CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;
    virtual ~CWinApp();

    // Sets the application up; FALSE ends the program without running the message loop.
    virtual BOOL InitInstance();
    // Cleans up at the end; its result is the program's exit code, m_nExitCode here.
    virtual int ExitInstance();
    // Runs the message loop (AfxRunMessageLoop) until the quit message, keeps its code in
    // m_nExitCode, then returns ExitInstance(). Without a main window the loop ends at once.
    virtual int Run();

    // The help command handler. This program has no help file, so it does nothing.
    void OnHelp() {}

    // The main window. When it is destroyed the framework clears this and posts the quit message
    // (exit code 0).
    CWnd* m_pMainWnd = nullptr;
    // The exit code that ExitInstance returns: the quit message's code after Run; an
    // InitInstance that fails (a window that could not be made) sets it non-zero before it
    // returns FALSE.
    int m_nExitCode = 0;
};

// The current application object, or null when none is constructed.
CWinApp* AfxGetApp();

// The command line as the program received it; set by AfxWinMain.
extern int __argc;
extern char** __argv;

// Runs the current application with the given command line and returns the exit code.
// Without an application object it returns 1.
int AfxWinMain(int argc, char** argv);
