// The framework's colour chooser over the display's colour dialog.
#pragma once

#include "platform/base/win_types.h"

class CWnd;

// CHOOSECOLOR flags.
inline constexpr DWORD CC_RGBINIT = 0x00000001;
inline constexpr DWORD CC_FULLOPEN = 0x00000002;
inline constexpr DWORD CC_ENABLEHOOK = 0x00000010;

class CColorDialog {
public:
    // The framework adds CC_RGBINIT when the starting colour is not 0 (black).
    explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);

    // IDOK with the chosen colour in GetColor(), IDCANCEL when the user cancelled or there is no
    // colour dialog to show. The chooser is modal over the application's windows.
    int DoModal();
    COLORREF GetColor() const { return color_; }

    // The sixteen custom colours shared by every colour dialog of the process: all white at
    // first, changed by what the user stores in them, never saved.
    static COLORREF* GetSavedCustomColors();

private:
    COLORREF color_;
    DWORD flags_;
};
