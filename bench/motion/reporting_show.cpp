/*
 * Runs the program's show window in this process and prints one line for each timer tick, due
 * frame and paint. ReportingSaverWnd sends those three messages through its own handlers, which
 * call Report around the base's handling. RunReportingShow first sets the quiet flag, then
 * installs the resources and the Qt display, creates the full-screen window, and runs the message
 * loop until it ends.
 */
#include "bench/motion/reporting_show.h"

#include <chrono>
#include <cstdio>

#include "platform/qt/qt_display.h"
#include "platform/window/display.h"
#include "platform/window/message_queue.h"
#include "res/program_resources.h"
#include "slideshow/saver_wnd.h"

namespace {

// Set once by RunReportingShow before the window is made, so every report sees its final value.
bool quietShow = false;

void Report(const char* what) {
    if (quietShow)
        return;
    // Milliseconds since the steady clock's epoch, so the moment can be set beside the clock of
    // another process on the same machine.
    const double ms = std::chrono::duration<double, std::milli>(
                          std::chrono::steady_clock::now().time_since_epoch())
                          .count();
    std::printf("%s %.3f\n", what, ms);
    // Flushed after each line because standard output into a pipe is buffered, and the reader
    // waits on every line as it comes.
    std::fflush(stdout);
}

// The show's window, telling its ticks, frames and paints; the show itself is the base's.
class ReportingSaverWnd : public CSaverWnd {
public:
    using CSaverWnd::CSaverWnd;

protected:
    afx_msg void OnTimer(UINT_PTR idEvent) {
        Report("tick");
        CSaverWnd::OnTimer(idEvent);
    }
    afx_msg LRESULT OnFrameDue(WPARAM w, LPARAM l) {
        Report("frame");
        return CSaverWnd::OnFrameDue(w, l);
    }
    // Reported after the base paints, so the moment marks the end of painting. Ticks and frames
    // are told before the base handles them.
    afx_msg void OnPaint() {
        CSaverWnd::OnPaint();
        Report("paint");
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ReportingSaverWnd, CSaverWnd)
ON_WM_TIMER()
ON_MESSAGE(WM_FRAMEDUE, &ReportingSaverWnd::OnFrameDue)
ON_WM_PAINT()
END_MESSAGE_MAP()

}  // namespace

int RunReportingShow(const SaverSettings& settings, bool quiet) {
    quietShow = quiet;
    InstallProgramResources();
    InstallQtDisplayFactory();
    // As the program makes its run-mode window: top-most, over the whole screen.
    auto* window = new ReportingSaverWnd(settings);
    const RECT rect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // When creation fails, the window is deleted here and 3 is returned. When it succeeds, this
    // function never deletes it.
    if (!window->Create(WS_EX_TOPMOST, WS_POPUP | WS_VISIBLE, &rect, nullptr)) {
        delete window;
        return 3;
    }
    const int code = AfxRunMessageLoop();
    AfxCloseDisplay();
    return code;
}
