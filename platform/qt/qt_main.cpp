// The program's entry point. It hands the command line to the application framework; the Qt
// display is only made when something first needs it, so a start that opens no window needs no
// display. The display is closed before main returns, while the program still runs.
#include "platform/display.h"
#include "platform/qt/qt_display.h"
#include "platform/win_app.h"

int main(int argc, char** argv) {
    InstallQtDisplayFactory();
    const int exitCode = AfxWinMain(argc, argv);
    AfxCloseDisplay();
    return exitCode;
}
