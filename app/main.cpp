// The program's entry point: it sets up the quit signals of the long options, installs the Qt
// display into the platform core, then hands the command line to the application framework. The
// display is only made when something first needs it, so a start that opens no window needs no
// display. It is closed before main returns, while the program still runs.
#include "app/long_options.h"
#include "app/quit_signals.h"
#include "platform/qt/qt_display.h"
#include "platform/window/display.h"
#include "platform/window/win_app.h"

int main(int argc, char** argv) {
    // A daemon's SIGTERM may come at any moment of the start, before anything else is done.
    if (StartsWithLongOption(argc, argv))
        EndOnQuitSignals();
    InstallQtDisplayFactory();
    const int exitCode = AfxWinMain(argc, argv);
    AfxCloseDisplay();
    return exitCode;
}
