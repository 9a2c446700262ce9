// The starts by long option: the show drawn into a screen-saver daemon's window or a settings
// program's preview pane, the full-screen show for idle watchers, the usage and the version.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/long_options.h"
#include "app/saver_app.h"
#include "slideshow/picture_list.h"
#include "slideshow/saver_wnd.h"

namespace {

// A folder given on the command line that cannot be listed is a bad value, said at once; the
// show would only show its hint to choose a folder. False after the line is printed.
bool FolderOptionCanBeListed(const SettingsOverrides& overrides) {
    const SettingRow& row = SettingOf(&SaverSettings::imagePath);
    if (!overrides.Gives(row))
        return true;
    const CString& folder = overrides.values.imagePath;
    const std::string problem = FolderListingProblem(folder);
    if (problem.empty())
        return true;
    std::fprintf(stderr, "slidora: bad value '%s' for --%s: %s\n", folder.c_str(), row.option,
                 problem.c_str());
    return false;
}

}  // namespace

BOOL CSaverApp::StartFromLongOptions(const SaverSettings& fileSettings) {
    const LongOptions options = ParseLongOptions(__argc, __argv);
    switch (options.mode) {
        case LONG_MODE_HELP:
            std::fputs(LongOptionsUsage(), stdout);
            return FALSE;
        case LONG_MODE_VERSION:
            std::printf("slidora %s\n", SLIDORA_VERSION);
            return FALSE;
        case LONG_MODE_ERROR:
            std::fprintf(stderr, "slidora: %s\n", options.error.c_str());
            m_nExitCode = 1;
            return FALSE;
        case LONG_MODE_ROOT:
        case LONG_MODE_WINDOW_ID:
        case LONG_MODE_FULL_SCREEN:
            break;
    }
    if (!FolderOptionCanBeListed(options.overrides)) {
        m_nExitCode = 1;
        return FALSE;
    }
    const SaverSettings settings = ApplyOverrides(fileSettings, options.overrides);
    if (options.mode == LONG_MODE_FULL_SCREEN)
        return OpenFullScreen(settings);
    std::uint32_t target = options.windowId;
    if (options.mode == LONG_MODE_ROOT) {
        // The daemon names the window it made for the saver; run by hand, the saver takes the
        // desktop.
        if (const char* named = std::getenv("XSCREENSAVER_WINDOW"); named && *named) {
            target = ParseWindowId(named);
            if (!target) {
                std::fprintf(stderr, "slidora: bad window id '%s' in XSCREENSAVER_WINDOW\n", named);
                m_nExitCode = 1;
                return FALSE;
            }
        } else {
            target = ForeignWindowId(GetDesktopWindow());
        }
    }
    return OpenInForeignWindow(settings, target, options.mode == LONG_MODE_WINDOW_ID);
}

BOOL CSaverApp::OpenInForeignWindow(const SaverSettings& settings, std::uint32_t target,
                                    bool fitted) {
    const HWND handle = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(target));
    // The daemon's window, or another program's: one window, one show.
    SaverSettings shown = fitted ? PreviewSettings(settings) : settings;
    shown.monitors = MONITORS_PRIMARY;
    auto* window = new CSaverWnd(shown);
    if (!target || !window->CreateInForeignWindow(handle, fitted)) {
        delete window;
        if (target)
            std::fprintf(stderr, "slidora: cannot draw into window 0x%x\n", target);
        else
            std::fprintf(stderr, "slidora: no X display to draw on\n");
        m_nExitCode = 1;
        return FALSE;
    }
    m_pMainWnd = window;
    return TRUE;
}
