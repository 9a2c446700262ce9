/*
 * Carries out the DDX_ and DDV_ calls of a dialog's DoDataExchange. Each call first checks whether
 * the run has already failed, then loads a member into a control or saves a control into a member,
 * as m_bSaveAndValidate says. PrepareEditCtrl remembers the control a DDX_Text touched.
 * DDV_MaxChars, called right after, then knows which edit to limit and where the focus goes on
 * failure.
 */
#include "platform/dialog/data_exchange.h"

#include <string>

#include "platform/base/message_box.h"
#include "platform/base/translation.h"
#include "platform/dialog/dialog.h"
#include "platform/dialog/dialog_control.h"
#include "platform/window/message_queue.h"

namespace {

// The framework's warning for a text above its limit; %1 is the limit.
constexpr char kTooLongWarning[] = N_("%1 文字以内で入力してください。");

// Uses the translation while it still holds %1, otherwise the text as written. The first %1 is
// replaced by the limit, so 30 puts "30" in place of the marker.
std::string TooLongMessage(int maxChars) {
    std::string message = TranslateText(kTooLongWarning);
    if (message.find("%1") == std::string::npos)
        message = kTooLongWarning;  // a translation that lost the limit is not used
    message.replace(message.find("%1"), 2, std::to_string(maxChars));
    return message;
}

}  // namespace

DialogControl* CDataExchange::PrepareEditCtrl(int id) {
    // Remembered even when null, so a DDV_ after a DDX_Text for a missing id does nothing.
    lastControl_ = m_pDlgWnd->ControlOf(id);
    return lastControl_;
}

void CDataExchange::Fail() {
    failed_ = true;
    if (lastControl_)
        m_pDlgWnd->GotoDlgCtrl(lastControl_);
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    // A dialog shown again has new controls: a handle of the last run names no window any more.
    if (dx->Failed() || ::IsWindow(control.m_hWnd))
        return;
    // An id with no control leaves the member unbound.
    if (CWnd* item = dx->m_pDlgWnd->GetDlgItem(id))
        control.m_hWnd = item->m_hWnd;
}

void DDX_Radio(CDataExchange* dx, int id, int& value) {
    if (dx->Failed())
        return;
    const std::vector<DialogControl*> group = dx->m_pDlgWnd->RadioGroupOf(id);
    if (dx->m_bSaveAndValidate) {
        // -1 remains when no button is checked or the group is empty.
        value = -1;
        for (std::size_t i = 0; i < group.size(); ++i) {
            if (group[i]->Checked()) {
                value = static_cast<int>(i);
                break;
            }
        }
        return;
    }
    // Loading clears every other button, so a value outside the group leaves all of them cleared.
    for (std::size_t i = 0; i < group.size(); ++i) {
        ::SendMessage(group[i]->m_hWnd, BM_SETCHECK,
                      static_cast<int>(i) == value ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
    if (dx->Failed())
        return;
    CWnd* control = dx->m_pDlgWnd->GetDlgItem(id);
    if (!control)
        return;
    if (dx->m_bSaveAndValidate)
        value = static_cast<int>(control->SendMessage(BM_GETCHECK));
    else
        control->SendMessage(BM_SETCHECK, static_cast<WPARAM>(value));
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
    if (dx->Failed())
        return;
    DialogControl* control = dx->PrepareEditCtrl(id);
    if (!control)
        return;
    if (dx->m_bSaveAndValidate)
        value = ::GetWindowText(control->m_hWnd);
    else
        ::SetWindowText(control->m_hWnd, value);
}

void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars) {
    DialogControl* control = dx->LastControl();
    if (dx->Failed() || !control)
        return;
    // Loading only limits the edit; value is checked only when saving.
    if (!dx->m_bSaveAndValidate) {
        ::SendMessage(control->m_hWnd, EM_LIMITTEXT, static_cast<WPARAM>(maxChars), 0);
        return;
    }
    if (value.GetLength() > maxChars) {
        // The warning shows first, and then Fail moves the focus to the edit of the preceding
        // DDX_Text.
        AfxMessageBox(TooLongMessage(maxChars).c_str(), MB_ICONEXCLAMATION);
        dx->Fail();
    }
}
