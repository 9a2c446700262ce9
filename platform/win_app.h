// The application object and the program's start.
//
// The program defines exactly one static object of a CWinApp subclass; its constructor makes it
// the current application. AfxWinMain, called by the entry point, runs that object: InitInstance,
// then either ExitInstance at once (InitInstance returned FALSE) or Run.
#pragma once

#include "platform/win_types.h"

class CWnd;

// Command id of the help command. There are no message maps yet, so nothing routes it to OnHelp.
inline constexpr UINT ID_HELP = 0xE146;

class CWinApp {
public:
    CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;
    virtual ~CWinApp();

    // Sets the application up; FALSE ends the program without running the message loop.
    virtual BOOL InitInstance();
    // Cleans up at the end; its result is the program's exit code.
    virtual int ExitInstance();
    // Runs the message loop until the quit message (or until no message can ever arrive), then
    // returns ExitInstance().
    virtual int Run();

    // The help command handler. This program has no help file, so it does nothing.
    void OnHelp() {}

    CWnd* m_pMainWnd = nullptr;
};

// The current application object, or null when none is constructed.
CWinApp* AfxGetApp();

// The command line as the program received it; set by AfxWinMain.
extern int __argc;
extern char** __argv;

// Runs the current application with the given command line and returns the exit code.
// Without an application object it returns 1.
int AfxWinMain(int argc, char** argv);
