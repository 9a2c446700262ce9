// The seam between the dialogs of the platform (platform/dialog/) and a backend that shows them:
// native dialogs and their controls, the colour and folder choosers, message boxes, and opening a
// web address. platform/qt/ has the program's; tests install their own.
//
// The services are apart from the display (platform/window/display.h) so that a backend can
// start the windows of a show without what dialogs need. Like the display, they are made on first
// need by the installed factory, on the one thread of the core; a backend's services use the
// display for everything but the dialogs themselves.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/base/win_types.h"
#include "platform/gdi/font.h"
#include "platform/window/messages.h"

// One control of a native dialog, made for a control window of the core (platform/dialog/). The
// core keeps the control's state and tells the native control every change; what the user does
// comes back as posted messages (see the end of this file).
class NativeControl {
public:
    NativeControl() = default;
    NativeControl(const NativeControl&) = delete;
    NativeControl& operator=(const NativeControl&) = delete;
    virtual ~NativeControl() = default;

    virtual void SetText(const char* text) = 0;
    virtual void SetChecked(bool checked) = 0;
    // The icon a button or a static icon shows (null: none).
    virtual void SetIcon(HICON icon) = 0;
    // The colour a push button's face is painted in, instead of its icon (none: its own face).
    virtual void SetFaceColor(std::optional<COLORREF> color) = 0;
    // A tab control's new item at index (0 .. the item count).
    virtual void InsertTab(int index, const char* text) = 0;
    // The tab control's selected item (-1: none).
    virtual void SelectTab(int index) = 0;
    // Shows or hides the control (ShowWindow).
    virtual void SetVisible(bool visible) = 0;
    virtual void SetFocus() = 0;
};

struct NativeControlParams {
    HWND hwnd = nullptr;
    const char* className = "";  // "BUTTON", "EDIT", "STATIC", "msctls_updown32", "SysTabControl32"
    DWORD style = 0;             // the template's window and control style bits
    const char* text = "";
    RECT rect{};  // pixels in the dialog's client area
    int id = 0;
};

// A dialog box: a top-level window whose controls the backend makes as native widgets.
class NativeDialog {
public:
    NativeDialog() = default;
    NativeDialog(const NativeDialog&) = delete;
    NativeDialog& operator=(const NativeDialog&) = delete;
    // Destroys the dialog and its controls.
    virtual ~NativeDialog() = default;

    // Controls are added in template order, which is also the order of the tab key; the dialog
    // owns them. Null when the backend has no control of that class.
    virtual NativeControl* AddControl(const NativeControlParams& params) = 0;
    virtual void SetIcon(HICON icon) = 0;
    // Shows the dialog and activates it.
    virtual void Show() = 0;
};

struct NativeDialogParams {
    HWND hwnd = nullptr;
    const char* caption = "";
    int clientWidth = 0;  // pixels
    int clientHeight = 0;
    const LOGFONT* font = nullptr;  // the font of every control
};

class DialogServices {
public:
    DialogServices() = default;
    DialogServices(const DialogServices&) = delete;
    DialogServices& operator=(const DialogServices&) = delete;
    virtual ~DialogServices() = default;

    // A modal message box; type and result use the MB_ and ID values of
    // platform/base/message_box.h. A null caption is the program's name.
    virtual int MessageBox(const char* text, const char* caption, UINT type) = 0;
    // Opens a web address in the user's browser; false when nothing could open it.
    virtual bool OpenUrl(const char* url) = 0;

    // The average character width (of the letters A-Z and a-z) and the character height of a
    // font, in pixels; false when there is no text to measure with.
    virtual bool MeasureDialogFont(const LOGFONT& font, int* averageWidth, int* height) = 0;
    // Null when the dialog cannot be made.
    virtual std::unique_ptr<NativeDialog> CreateNativeDialog(const NativeDialogParams& params) = 0;
    // The colour chooser, modal: starts at initial with the sixteen custom colours (which the
    // user may change, and which come back changed); true with the chosen colour in result, false
    // when the user cancelled.
    virtual bool ChooseColor(COLORREF initial, COLORREF customColors[16], COLORREF* result) = 0;
    // The folder chooser, modal, opening on startFolder when it is not empty; true with the
    // chosen folder's path (no trailing '/' but for the root) in folder, false on cancel.
    virtual bool ChooseFolder(const char* title, const char* startFolder, std::string* folder) = 0;
};

using DialogServicesFactory = std::unique_ptr<DialogServices> (*)();

// Installs the factory that makes the services on first need, and routes the framework's message
// boxes (AfxMessageBox, CWnd::MessageBox) to them; without services those go to standard error.
void AfxSetDialogServicesFactory(DialogServicesFactory factory);
// The services, made on first call; null when no factory is installed or it made nothing (a
// factory that made nothing is not asked again).
DialogServices* AfxGetDialogServices();
// Replaces the services (a test installs its own this way) and routes message boxes to them.
void AfxSetDialogServices(std::unique_ptr<DialogServices> services);
// Closes the services, if they were made: call before the display is closed.
inline void AfxCloseDialogServices() {
    AfxSetDialogServices(nullptr);
}

// What the user does in a dialog reaches the core as posted messages, as Windows' dialog manager
// would make them (platform/dialog/controls.h): a click on a button (also Enter on the
// default or the focused push button, the space bar on a check box) is BM_CLICK to the button; a
// tab the user chose (by click or Ctrl+Tab) is TCM_SETCURFOCUS with its index to the tab control,
// which selects it and tells the dialog; an arrow of an up-down control is WM_KEYDOWN VK_UP or
// VK_DOWN to it; Escape is WM_COMMAND IDCANCEL to the dialog; the close box WM_SYSCOMMAND
// SC_CLOSE.
