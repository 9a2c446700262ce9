// The application object: reads the settings, decides the start mode and opens what it asks for.
#pragma once

#include "app/saver_settings.h"
#include "platform/win_app.h"

class CSaverApp : public CWinApp {
public:
    ~CSaverApp() override = default;
    BOOL InitInstance() override;

private:
    BOOL OpenSettingsDialog(const SaverSettings& settings, const CString& settingsPath);
    BOOL OpenPreview(const SaverSettings& settings, const char* parentHandle);
    BOOL OpenFullScreen(const SaverSettings& settings);

    DECLARE_MESSAGE_MAP()
};
