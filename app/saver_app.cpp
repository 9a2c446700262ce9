#include "app/saver_app.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/long_options.h"
#include "app/saver_mode.h"
#include "slideshow/saver_wnd.h"
#include "ui/settings_dlg.h"

BEGIN_MESSAGE_MAP(CSaverApp, CWinApp)
ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

// The framework's three-dimensional dialog controls and registry root have no counterpart on this
// platform, so InitInstance starts with the settings.
BOOL CSaverApp::InitInstance() {
    CString settingsPath = GetSettingsFilePath();
    SaverSettings settings = ReadSaverSettings(settingsPath);
    if (StartsWithLongOption(__argc, __argv))
        return StartFromLongOptions(settings);
    switch (DecideSaverMode(__argc, __argv)) {
        case SAVER_MODE_CONFIGURE:
            return OpenSettingsDialog(settings, settingsPath);
        case SAVER_MODE_PREVIEW:
            return OpenPreview(settings, __argc > 2 ? __argv[2] : nullptr);
        case SAVER_MODE_RUN:
            return OpenFullScreen(settings);
        case SAVER_MODE_UNKNOWN:
            std::fputs(kSwitchUsageLine, stderr);
            break;
    }
    return FALSE;
}

// The dialog edits five of the settings and the switches with a check box, and saves them to the
// file they were read from; the program ends when it closes, saved or not.
BOOL CSaverApp::OpenSettingsDialog(const SaverSettings& settings, const CString& settingsPath) {
    CSettingsDlg dialog;
    dialog.ShowSettings(settings);
    dialog.iniPath = settingsPath;
    m_pMainWnd = &dialog;
    // Like a window that cannot be made, a dialog that cannot be shown ends with a failure code.
    if (dialog.DoModal() == -1)
        m_nExitCode = 1;
    m_pMainWnd = nullptr;
    return FALSE;
}

// The preview is a child of the window whose X11 id argument 2 gives in decimal, as large as that
// window's client area. Without such a window there is nothing to draw into: the program ends.
BOOL CSaverApp::OpenPreview(const SaverSettings& settings, const char* parentHandle) {
    const long id = parentHandle ? std::atol(parentHandle) : 0;
    CWnd* parent = CWnd::FromHandle(reinterpret_cast<HWND>(static_cast<std::intptr_t>(id)));
    if (!parent) {
        m_nExitCode = 1;
        return FALSE;
    }
    auto* window = new CSaverWnd(PreviewSettings(settings));
    RECT rect;
    parent->GetClientRect(&rect);
    return OpenSaverWindow(window, 0, WS_CHILD | WS_VISIBLE, rect, parent);
}

SaverSettings CSaverApp::PreviewSettings(SaverSettings settings) {
    settings.resume = false;
    settings.monitors = MONITORS_PRIMARY;
    return settings;
}

// Over every monitor, so that no desktop stays visible; the window shows its pictures on the
// primary one.
BOOL CSaverApp::OpenFullScreen(const SaverSettings& settings) {
    auto* window = new CSaverWnd(settings);
    return OpenSaverWindow(window, WS_EX_TOPMOST, WS_POPUP | WS_VISIBLE, GetVirtualScreenRect(),
                           nullptr);
}

// A window that cannot be made would leave the message loop waiting for a quit message that
// never comes, so the program ends at once instead, with a failure code.
BOOL CSaverApp::OpenSaverWindow(CSaverWnd* window, DWORD exStyle, DWORD style, const RECT& rect,
                                CWnd* parent) {
    if (!window->Create(exStyle, style, &rect, parent)) {
        delete window;
        m_nExitCode = 1;
        return FALSE;
    }
    m_pMainWnd = window;
    return TRUE;
}
