// Inside platform/dialog only: the window behind each control of a dialog, which keeps the
// control's state and tells its native control every change.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/dialog/dialog_services.h"
#include "platform/dialog/dialog_template.h"
#include "platform/window/wnd.h"

// A control tells its dialog of a click as Windows' controls do, with WM_COMMAND BN_CLICKED, so
// it needs no more of the dialog than a window to send that to.
class DialogControl : public CWnd {
public:
    DialogControl(CWnd* dialog, const DialogItemTemplate& item);

    int Id() const { return id_; }
    DWORD Style() const { return style_; }
    bool IsButtonClass() const;
    bool IsRadio() const;
    bool IsCheckBox() const;
    bool IsUpDown() const;
    const std::string& Text() const { return text_; }
    bool Checked() const { return checked_; }

    // The native control that shows this one; null until the dialog made it.
    void SetNative(NativeControl* native);
    NativeControl* Native() const { return native_; }
    // An up-down control's buddy, set while the dialog is made.
    void SetBuddy(HWND buddy) { buddy_ = buddy; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void SetText(std::string text);
    void SetChecked(bool checked);
    void Click();
    // Shows icon instead of the one shown before, which it returns.
    HICON SwapIcon(HICON icon);
    // Up-down: moves to pos, clamped to the range, and writes it into the buddy.
    int MoveTo(int pos);
    // Tab control: selects item, silently or as the user's choice (TCM_SETCURFOCUS).
    LRESULT SelectTab(int item, bool asUser);
    LRESULT Notify(UINT code);

    CWnd* dialog_;
    int id_;
    std::string className_;
    DWORD style_;
    std::string text_;
    bool checked_ = false;
    HICON icon_ = nullptr;
    std::optional<COLORREF> faceColor_;
    int limit_ = 0;  // 0: no limit
    std::vector<std::string> tabs_;
    int selectedTab_ = -1;
    // Up-down: the control's default range runs from 100 down to 0.
    int lower_ = 100;
    int upper_ = 0;
    int pos_ = 0;
    int step_ = 1;  // what an arrow adds, UDM_SETACCEL's first increment
    HWND buddy_ = nullptr;
    NativeControl* native_ = nullptr;
};
