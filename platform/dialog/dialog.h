// Modal dialogs: CDialog builds its window and controls from a dialog template (res/), places
// them from dialog units with the template font's metrics, runs its own message loop until
// EndDialog and destroys itself when DoModal returns.
//
// Commands: a button's click sends WM_COMMAND with its id (BN_CLICKED in the high word) to the
// dialog; the message map is looked up first, then IDOK runs OnOK and IDCANCEL OnCancel. Escape
// and the cancel button send IDCANCEL; the close box becomes WM_SYSCOMMAND SC_CLOSE, whose default
// processing sends WM_CLOSE, which a dialog turns into IDCANCEL. Enter clicks the focused push
// button or else the default one (BS_DEFPUSHBUTTON).
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/base/cstring.h"
#include "platform/base/message_box.h"
#include "platform/dialog/controls.h"
#include "platform/dialog/dialog_services.h"
#include "platform/dialog/dialog_template.h"
#include "platform/window/wnd.h"

class CDataExchange;
class DialogControl;

// ON_BN_CLICKED(id, &CClass::OnSomething): void OnSomething(), when button id is clicked.
#define ON_BN_CLICKED(buttonId, memberFunction) ON_COMMAND(buttonId, memberFunction)
// ON_NOTIFY(TCN_SELCHANGE, id, &CClass::OnSomething): void OnSomething(NMHDR* header,
// LRESULT* result), when control id sends that code; *result (0 unless set) is the answer.
#define ON_NOTIFY(code, controlId, memberFunction)                                             \
    {WM_NOTIFY, NotifyMapId(controlId, code), [](CCmdTarget* t, WPARAM, LPARAM l) -> LRESULT { \
         LRESULT result = 0;                                                                   \
         (AFX_MSG_THIS(t)->*(memberFunction))(reinterpret_cast<NMHDR*>(l), &result);           \
         return result;                                                                        \
     }},
// HICON OnQueryDragIcon()
#define ON_WM_QUERYDRAGICON()                                                  \
    {WM_QUERYDRAGICON, 0, [](CCmdTarget* t, WPARAM, LPARAM) -> LRESULT {       \
         return reinterpret_cast<LRESULT>(AFX_MSG_THIS(t)->OnQueryDragIcon()); \
     }},

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // Shows the dialog and runs until EndDialog; returns EndDialog's result, or -1 when the
    // dialog could not be made (no template, no display with dialogs). A quit message arriving
    // meanwhile ends the loop too (with IDCANCEL) and is posted again for the caller's loop.
    virtual INT_PTR DoModal();
    // Ends the modal loop once the current message is handled; DoModal returns result.
    void EndDialog(int result);

    // Runs the data exchange: save TRUE reads the controls into the members and validates,
    // FALSE shows the members in the controls. FALSE when a validation failed (its message has
    // been shown and the focus moved to the field).
    BOOL UpdateData(BOOL save = TRUE);

    CWnd* GetDlgItem(int id) const;
    void SetDlgItemText(int id, const char* text);
    CString GetDlgItemText(int id) const;
    // Checks check and clears every other radio button with an id from first to last.
    void CheckRadioButton(int first, int last, int check);
    // Moves the keyboard focus to the control.
    void GotoDlgCtrl(CWnd* control);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Inside the platform: the radio buttons of the group that starts with control firstId, and
    // the control of an id.
    std::vector<DialogControl*> RadioGroupOf(int firstId) const;
    DialogControl* ControlOf(int id) const;

protected:
    // WM_INITDIALOG: shows the members (UpdateData(FALSE)); TRUE lets the dialog focus its first
    // tab stop.
    virtual BOOL OnInitDialog();
    virtual void DoDataExchange(CDataExchange* dx);
    // IDOK: UpdateData(TRUE), and when it succeeds EndDialog(IDOK).
    virtual void OnOK();
    // IDCANCEL: EndDialog(IDCANCEL).
    virtual void OnCancel();

private:
    // A radio button was clicked: it is checked and the rest of its group cleared.
    void RadioClicked(DialogControl* control);
    // The radio buttons of the group that starts at controls_[start].
    std::vector<DialogControl*> RadioGroupAt(std::size_t start) const;
    bool CreateDialogWindows(const DialogTemplate& dialogTemplate);
    void DestroyDialogWindows();

    UINT templateId_;
    std::unique_ptr<NativeDialog> native_;
    std::vector<std::unique_ptr<DialogControl>> controls_;
    bool ended_ = false;
    int result_ = -1;
    HICON bigIcon_ = nullptr;
    HICON smallIcon_ = nullptr;

    friend class CDataExchange;
};
