// The program's entry point: it sets up the quit signals of the long options, hands the
// resources down, takes the user's language, installs the Qt display and dialog services into
// the platform core, then hands the command line to the application framework. Display and services
// are only made when something first needs them, so a start that opens no window needs no display.
// They are closed before main returns, while the program still runs.
#include "app/long_options.h"
#include "app/quit_signals.h"
#include "app/user_language.h"
#include "platform/dialog/dialog_services.h"
#include "platform/qt/qt_dialog_module.h"
#include "platform/qt/qt_display.h"
#include "platform/window/display.h"
#include "platform/window/win_app.h"
#include "res/program_resources.h"

int main(int argc, char** argv) {
    // A daemon's SIGTERM may come at any moment of the start, before anything else is done.
    if (StartsWithLongOption(argc, argv))
        EndOnQuitSignals();
    InstallProgramResources();
    UseUserLanguage();
    InstallQtDisplayFactory();
    InstallQtDialogModuleFactory();
    const int exitCode = AfxWinMain(argc, argv);
    AfxCloseDialogServices();
    AfxCloseDisplay();
    return exitCode;
}
