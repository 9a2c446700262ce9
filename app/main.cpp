// The program's entry point: it installs the Qt display into the platform core, then hands the
// command line to the application framework. The display is only made when something first needs
// it, so a start that opens no window needs no display. It is closed before main returns, while
// the program still runs.
#include "platform/qt/qt_display.h"
#include "platform/window/display.h"
#include "platform/window/win_app.h"

int main(int argc, char** argv) {
    InstallQtDisplayFactory();
    const int exitCode = AfxWinMain(argc, argv);
    AfxCloseDisplay();
    return exitCode;
}
