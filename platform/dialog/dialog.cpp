/*
 * Builds and runs a modal dialog from its template. CreateDialogWindows adds a window record for
 * the dialog and one per control, gets a native dialog from the dialog services, and adds native
 * controls laid out in pixels converted from dialog units. DoModal then pumps messages until
 * EndDialog sets ended_ or the dialog's window is gone. WindowProc keeps radio groups consistent
 * and maps unhandled OK and Cancel onto OnOK and OnCancel, which run UpdateData and
 * DoDataExchange. controls_ keeps template order and is searched by id or by position.
 */
#include "platform/dialog/dialog.h"

#include <cstdlib>

#include "platform/dialog/data_exchange.h"
#include "platform/dialog/dialog_control.h"
#include "platform/dialog/dialog_services.h"
#include "platform/gdi/font.h"
#include "platform/window/display.h"
#include "platform/window/icon.h"
#include "platform/window/message_queue.h"
#include "platform/window/wnd_internal.h"

namespace {

// The Windows dialog font of our templates and the face that stands in for it here: the
// proportional Gothic of the IPA fonts has the same role and similar metrics.
struct FaceSubstitute {
    const char* templateFace;
    const char* face;
};
constexpr FaceSubstitute kFaceSubstitutes[] = {
    {"ＭＳ Ｐゴシック", "IPAPGothic"},
    {"ＭＳ ゴシック", "IPAGothic"},
};

// For example, 9 points at 96 dpi gives -MulDiv(9, 96, 72) = -12; the negative height selects
// character height. Faces listed in kFaceSubstitutes are replaced, and any other face passes
// through.
LOGFONT DialogFont(const DialogTemplate& dialog, int dpi) {
    LOGFONT font{};
    font.lfHeight = -MulDiv(dialog.pointSize, dpi, 72);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = SHIFTJIS_CHARSET;
    std::string face = dialog.faceName;
    for (const FaceSubstitute& substitute : kFaceSubstitutes) {
        if (face == substitute.templateFace)
            face = substitute.face;
    }
    // copy adds no terminator; at most LF_FACESIZE - 1 bytes go in, and the zero-initialised font
    // supplies the zero.
    face.copy(font.lfFaceName, LF_FACESIZE - 1);
    return font;
}

// Dialog units to pixels: a horizontal unit is a quarter of the font's average character width,
// a vertical unit an eighth of its height.
RECT PixelRect(const DialogItemTemplate& item, int baseX, int baseY) {
    // For example, x 10 with baseX 8 gives MulDiv(10, 8, 4) = 20 pixels.
    const int left = MulDiv(item.x, baseX, 4);
    const int top = MulDiv(item.y, baseY, 8);
    return RECT{left, top, left + MulDiv(item.cx, baseX, 4), top + MulDiv(item.cy, baseY, 8)};
}

}  // namespace

CDialog::CDialog(UINT templateId, CWnd*) : templateId_(templateId) {}

CDialog::~CDialog() {
    DestroyDialogWindows();
}

bool CDialog::CreateDialogWindows(const DialogTemplate& dialogTemplate) {
    // The services first: a backend may start its display differently for them.
    DialogServices* services = AfxGetDialogServices();
    PlatformDisplay* display = services ? AfxGetDisplay() : nullptr;
    // A dialog whose handle still has a record refuses to be created a second time.
    if (!display || FindWindowRecord(m_hWnd))
        return false;
    const LOGFONT font = DialogFont(dialogTemplate, display->LogicalDpiY());
    int baseX = 0, baseY = 0;
    // Every dialog-unit conversion needs both base units, so creation stops here, before any
    // record is added, when either is missing or not positive.
    if (!services->MeasureDialogFont(font, &baseX, &baseY) || baseX <= 0 || baseY <= 0)
        return false;

    WindowRecord* record = AddWindowRecord(this);
    record->style = dialogTemplate.style;
    record->exStyle = dialogTemplate.exStyle;
    NativeDialogParams params;
    params.hwnd = record->hwnd;
    // The caption is held in a local, because params keeps only its pointer through
    // CreateNativeDialog.
    const std::string caption = TemplateTextShown(dialogTemplate.caption);
    params.caption = caption.c_str();
    params.clientWidth = MulDiv(dialogTemplate.cx, baseX, 4);
    params.clientHeight = MulDiv(dialogTemplate.cy, baseY, 8);
    params.font = &font;
    native_ = services->CreateNativeDialog(params);
    if (!native_) {
        // The record added above is removed, so no handle is left without a window.
        RemoveWindowRecord(record->hwnd);
        return false;
    }
    m_hWnd = params.hwnd;

    std::vector<RECT> rects;
    // The first pass makes every control and its rectangle. A right-aligned automatic up-down
    // control reshapes the control before it, so all rectangles must be final before any native
    // control is made.
    for (const DialogItemTemplate& item : dialogTemplate.items) {
        auto control = std::make_unique<DialogControl>(this, item);
        WindowRecord* controlRecord = AddWindowRecord(control.get());
        controlRecord->style = item.style | WS_CHILD | WS_VISIBLE;
        controlRecord->parent = m_hWnd;
        control->m_hWnd = controlRecord->hwnd;
        RECT rect = PixelRect(item, baseX, baseY);
        // An up-down control with an automatic buddy takes the control before it; aligned right,
        // it moves onto the buddy's right edge, and the buddy gives up the room.
        if (control->IsUpDown() && (item.style & UDS_AUTOBUDDY) && !controls_.empty()) {
            control->SetBuddy(controls_.back()->m_hWnd);
            if (item.style & UDS_ALIGNRIGHT) {
                RECT& buddy = rects.back();
                const int width = rect.right - rect.left;
                // For example, a buddy from 10 to 110 and an up-down 12 wide: buddy.right becomes
                // 100, and the up-down spans 98 to 110, overlapping the buddy by 2 pixels.
                buddy.right -= width - 2;
                rect = RECT{buddy.right - 2, buddy.top, buddy.right - 2 + width, buddy.bottom};
            }
        }
        controls_.push_back(std::move(control));
        rects.push_back(rect);
    }
    // The second pass adds native controls in template order with their final rectangles;
    // SetNative pushes any state set in between.
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        DialogControl* control = controls_[i].get();
        const DialogItemTemplate& item = dialogTemplate.items[i];
        NativeControlParams controlParams;
        controlParams.hwnd = control->m_hWnd;
        controlParams.className = item.className.c_str();
        controlParams.style = item.style;
        controlParams.text = control->Text().c_str();
        controlParams.rect = rects[i];
        controlParams.id = item.id;
        control->SetNative(native_->AddControl(controlParams));
        // An icon static's template text is the icon's resource number in decimal. STM_SETICON
        // stores that icon and shows it on the native control just attached.
        if (item.className == WC_STATIC && (item.style & SS_TYPEMASK) == SS_ICON) {
            ::SendMessage(control->m_hWnd, STM_SETICON,
                          reinterpret_cast<WPARAM>(LoadIconResource(std::atoi(item.text.c_str()))),
                          0);
        }
    }
    return true;
}

void CDialog::DestroyDialogWindows() {
    // Records are checked first, since a window may already have been destroyed. Controls go
    // before native_ is reset, and the dialog goes last.
    for (auto& control : controls_) {
        if (FindWindowRecord(control->m_hWnd))
            ::DestroyWindow(control->m_hWnd);
    }
    native_.reset();
    controls_.clear();
    if (FindWindowRecord(m_hWnd))
        ::DestroyWindow(m_hWnd);
}

INT_PTR CDialog::DoModal() {
    const DialogTemplate* dialogTemplate = LoadDialogTemplate(templateId_);
    if (!dialogTemplate || !CreateDialogWindows(*dialogTemplate))
        return -1;
    // Both flags are reset on each run, so a CDialog can be shown again. A dialog whose window
    // disappears without EndDialog returns IDCANCEL.
    ended_ = false;
    result_ = IDCANCEL;
    const HWND self = m_hWnd;
    // The first enabled tab-stop control gets the focus only when OnInitDialog returns non-zero
    // and the dialog survived it.
    if (::SendMessage(self, WM_INITDIALOG, 0, 0) && FindWindowRecord(self)) {
        for (auto& control : controls_) {
            if ((control->Style() & WS_TABSTOP) && !(control->Style() & WS_DISABLED)) {
                GotoDlgCtrl(control.get());
                break;
            }
        }
    }
    // An EndDialog during WM_INITDIALOG skips showing the dialog.
    if (native_ && !ended_)
        native_->Show();
    while (!ended_ && FindWindowRecord(self)) {
        MSG msg;
        const BOOL got = ::GetMessage(&msg, nullptr, 0, 0);
        if (got == 0) {
            // WM_QUIT is posted again so the application's own loop ends too; result_ stays as it
            // is.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (got < 0) {
            // A negative answer from GetMessage is an error, and DoModal then returns -1.
            result_ = -1;
            break;
        }
        ::DispatchMessage(&msg);
    }
    // The windows are destroyed on every way out of the loop.
    DestroyDialogWindows();
    return result_;
}

void CDialog::EndDialog(int result) {
    // This only marks the end; the loop stops after the message being dispatched returns.
    result_ = result;
    ended_ = true;
}

BOOL CDialog::UpdateData(BOOL save) {
    CDataExchange dx(this, save);
    DoDataExchange(&dx);
    return dx.Failed() ? FALSE : TRUE;
}

DialogControl* CDialog::ControlOf(int id) const {
    // The first control with the id is returned; static controls can share one id.
    for (const auto& control : controls_) {
        if (control->Id() == id)
            return control.get();
    }
    return nullptr;
}

CWnd* CDialog::GetDlgItem(int id) const {
    return ControlOf(id);
}

void CDialog::SetDlgItemText(int id, const char* text) {
    if (DialogControl* control = ControlOf(id))
        ::SetWindowText(control->m_hWnd, text);
}

CString CDialog::GetDlgItemText(int id) const {
    DialogControl* control = ControlOf(id);
    return control ? ::GetWindowText(control->m_hWnd) : CString();
}

void CDialog::CheckRadioButton(int first, int last, int check) {
    for (const auto& control : controls_) {
        // Every control whose id lies in the range is set, whatever its class.
        if (control->Id() >= first && control->Id() <= last) {
            ::SendMessage(control->m_hWnd, BM_SETCHECK,
                          control->Id() == check ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }
}

void CDialog::GotoDlgCtrl(CWnd* control) {
    // Only this dialog's own controls, and only those with a native control, take the focus.
    for (const auto& own : controls_) {
        if (own.get() == control && own->Native())
            own->Native()->SetFocus();
    }
}

// A group runs from a control with WS_GROUP to the next one; its radio buttons are the group.
std::vector<DialogControl*> CDialog::RadioGroupAt(std::size_t start) const {
    // For example, with R1 (WS_GROUP), R2, an edit and R3 (WS_GROUP), the group at 0 is R1 and R2,
    // and the group at 3 is R3; the edit is skipped.
    std::vector<DialogControl*> group;
    for (std::size_t i = start; i < controls_.size(); ++i) {
        // The starting control's own WS_GROUP does not end its group.
        if (i > start && (controls_[i]->Style() & WS_GROUP))
            break;
        if (controls_[i]->IsRadio())
            group.push_back(controls_[i].get());
    }
    return group;
}

std::vector<DialogControl*> CDialog::RadioGroupOf(int firstId) const {
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        if (controls_[i]->Id() == firstId)
            return RadioGroupAt(i);
    }
    // An unknown id gives an empty group, which DDX_Radio saves as -1.
    return {};
}

void CDialog::RadioClicked(DialogControl* clicked) {
    // The group is found from its start, by position (static controls share one id): the
    // nearest WS_GROUP control at or before the button.
    std::size_t start = 0;
    // The loop stops at the clicked button, so start is the last WS_GROUP at or before it, or 0
    // when there is none.
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        if (controls_[i]->Style() & WS_GROUP)
            start = i;
        if (controls_[i].get() == clicked)
            break;
    }
    for (DialogControl* control : RadioGroupAt(start)) {
        ::SendMessage(control->m_hWnd, BM_SETCHECK,
                      control == clicked ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG)
        return OnInitDialog();
    // A radio button that was clicked is checked, and the rest of its group cleared, before the
    // dialog's own handler sees the click.
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && lParam) {
        for (const auto& control : controls_) {
            if (control->m_hWnd == reinterpret_cast<HWND>(lParam) && control->IsRadio())
                RadioClicked(control.get());
        }
    }
    // Commands without a message-map entry are answered with 0; only IDOK and IDCANCEL run OnOK
    // and OnCancel. The radio handling above happens in either case.
    if (message == WM_COMMAND && !FindMessageEntry(WM_COMMAND, LOWORD(wParam))) {
        if (LOWORD(wParam) == IDOK)
            OnOK();
        else if (LOWORD(wParam) == IDCANCEL)
            OnCancel();
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            ::SendMessage(m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return 0;
        case WM_SETICON: {
            // ICON_BIG selects the big slot, and any other wParam the small one; only the big icon
            // reaches the native dialog.
            HICON& slot = wParam == ICON_BIG ? bigIcon_ : smallIcon_;
            HICON previous = slot;
            slot = reinterpret_cast<HICON>(lParam);
            if (native_ && wParam == ICON_BIG)
                native_->SetIcon(slot);
            return reinterpret_cast<LRESULT>(previous);
        }
        case WM_GETICON:
            return reinterpret_cast<LRESULT>(wParam == ICON_BIG ? bigIcon_ : smallIcon_);
        default:
            return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

BOOL CDialog::OnInitDialog() {
    // Loads the members into the controls.
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK() {
    // A failed validation keeps the dialog open.
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}
