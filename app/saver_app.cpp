#include "app/saver_app.h"

#include "app/saver_mode.h"

BEGIN_MESSAGE_MAP(CSaverApp, CWinApp)
ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

// The framework's three-dimensional dialog controls and registry root have no counterpart on this
// platform, so InitInstance starts with the settings.
BOOL CSaverApp::InitInstance() {
    CString settingsPath = GetSettingsFilePath();
    SaverSettings settings = ReadSaverSettings(settingsPath);
    switch (DecideSaverMode(__argc, __argv)) {
        case SAVER_MODE_CONFIGURE:
            return OpenSettingsDialog(settings, settingsPath);
        case SAVER_MODE_PREVIEW:
            return OpenPreview(settings, __argc > 2 ? __argv[2] : nullptr);
        case SAVER_MODE_RUN:
            return OpenFullScreen(settings);
        case SAVER_MODE_UNKNOWN:
            break;
    }
    return FALSE;
}

// NOT YET BUILT: the settings dialog (CSettingsDlg) is made, filled, made the main window and run
// modally here; the program then ends, so this stays FALSE.
BOOL CSaverApp::OpenSettingsDialog(const SaverSettings& /*settings*/,
                                   const CString& /*settingsPath*/) {
    return FALSE;
}

// NOT YET BUILT: the CSaverWnd child of the window whose decimal id is parentHandle is created
// here and made the main window (TRUE). Without windows there is nothing to open.
BOOL CSaverApp::OpenPreview(const SaverSettings& /*settings*/, const char* /*parentHandle*/) {
    return FALSE;
}

// NOT YET BUILT: the full-screen CSaverWnd is created here and made the main window (TRUE).
// Without windows there is nothing to open.
BOOL CSaverApp::OpenFullScreen(const SaverSettings& /*settings*/) {
    return FALSE;
}
