// The application object: reads the settings, decides the start mode and opens what it asks for.
#pragma once

#include <cstdint>

#include "platform/window/win_app.h"
#include "settings/saver_settings.h"

class CSaverWnd;
class CWnd;

class CSaverApp : public CWinApp {
public:
    ~CSaverApp() override = default;
    BOOL InitInstance() override;

private:
    BOOL OpenSettingsDialog(const SaverSettings& settings, const CString& settingsPath);
    BOOL OpenPreview(const SaverSettings& settings, const char* parentHandle);
    BOOL OpenFullScreen(const SaverSettings& settings);
    // Argument 1 is a long option (app/long_options.h): hack mode, --full-screen, --help, ...
    BOOL StartFromLongOptions(const SaverSettings& fileSettings);
    // The show drawn into the foreign window target; a target that names no window sets the
    // exit code 1.
    BOOL OpenInForeignWindow(const SaverSettings& settings, std::uint32_t target, bool fitted);

    // A preview shows what the settings look like; it neither takes from the show's memory nor
    // moves its place (Resume), which belong to the shows that stand for the screen saver.
    static SaverSettings PreviewSettings(SaverSettings settings);

    // A window mode that cannot open its window sets the exit code 1.
    BOOL OpenSaverWindow(CSaverWnd* window, DWORD exStyle, DWORD style, const RECT& rect,
                         CWnd* parent);

    DECLARE_MESSAGE_MAP()
};
