/*
 * Implements the core side of dialog controls. DialogControl keeps each control's state and
 * answers, in WindowProc, the messages of buttons, statics, edits, up-downs and tabs; each change
 * is mirrored onto the native control when one is attached. CSpinButtonCtrl, CTabCtrl and the free
 * SetWindowText and GetWindowText only pack their arguments into those messages and unpack the
 * answers. All state therefore lives in DialogControl and reaches the program through SendMessage.
 */
#include "platform/dialog/controls.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/dialog/dialog_control.h"
#include "platform/window/message_queue.h"

namespace {

// Reads the low 16 bits as a signed number, so a word of 0xFFFF gives -1 rather than 65535; ranges
// and positions travel packed two to a parameter.
int Signed16(std::uintptr_t value) {
    return static_cast<std::int16_t>(LOWORD(value));
}

}  // namespace

// ---- DialogControl ----

DialogControl::DialogControl(CWnd* dialog, const DialogItemTemplate& item)
    : dialog_(dialog), id_(item.id), className_(item.className), style_(item.style) {
    // A static icon's text names its icon, which the dialog loads; it shows no text.
    if (!(className_ == WC_STATIC && (style_ & SS_TYPEMASK) == SS_ICON))
        text_ = TemplateTextShown(item.text);
}

bool DialogControl::IsButtonClass() const {
    return className_ == WC_BUTTON;
}
bool DialogControl::IsRadio() const {
    return IsButtonClass() && (style_ & BS_TYPEMASK) == BS_AUTORADIOBUTTON;
}
bool DialogControl::IsCheckBox() const {
    return IsButtonClass() && (style_ & BS_TYPEMASK) == BS_AUTOCHECKBOX;
}
bool DialogControl::IsUpDown() const {
    return className_ == UPDOWN_CLASS;
}

// Attaching pushes the whole kept state onto the native control, since text, check, icon and face
// colour may have been set before it existed. Icon and colour are pushed only when set, so an
// unset one leaves the native control's own default. A null native control detaches, and later
// changes stay in the core.
void DialogControl::SetNative(NativeControl* native) {
    native_ = native;
    if (!native_)
        return;
    native_->SetText(text_.c_str());
    native_->SetChecked(checked_);
    if (icon_)
        native_->SetIcon(icon_);
    if (faceColor_)
        native_->SetFaceColor(faceColor_);
}

void DialogControl::SetText(std::string text) {
    text_ = std::move(text);
    if (native_)
        native_->SetText(text_.c_str());
}

void DialogControl::SetChecked(bool checked) {
    checked_ = checked;
    if (native_)
        native_->SetChecked(checked);
}

HICON DialogControl::SwapIcon(HICON icon) {
    HICON previous = icon_;
    icon_ = icon;
    if (native_)
        native_->SetIcon(icon_);
    return previous;
}

// Only enabled buttons other than group boxes react. A check box turns over before the dialog gets
// WM_COMMAND BN_CLICKED, so the dialog's handler already reads the new state; radio buttons are
// checked by the dialog when it sees the click.
void DialogControl::Click() {
    if (!IsButtonClass() || (style_ & BS_TYPEMASK) == BS_GROUPBOX || (style_ & WS_DISABLED))
        return;
    if (IsCheckBox())
        SetChecked(!checked_);
    ::SendMessage(dialog_->m_hWnd, WM_COMMAND, MAKEWPARAM(id_, BN_CLICKED),
                  reinterpret_cast<LPARAM>(m_hWnd));
}

// Clamps to the range taken in either order. With lower_ 10 and upper_ 0, pos 15 becomes 10 and -3
// becomes 0. Returns the position before the move, which UDM_SETPOS passes back.
int DialogControl::MoveTo(int pos) {
    const int previous = pos_;
    pos_ = std::clamp(pos, std::min(lower_, upper_), std::max(lower_, upper_));
    // The buddy receives the clamped position, not the requested one.
    if ((style_ & UDS_SETBUDDYINT) && buddy_)
        ::SetWindowText(buddy_, std::to_string(pos_).c_str());
    return previous;
}

LRESULT DialogControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // An unsigned copy of lParam, so the high word of a packed range shifts down without sign
    // bits.
    const auto bits = static_cast<std::uintptr_t>(lParam);
    switch (message) {
        case WM_SETTEXT:
            // A null lParam sets the empty text.
            SetText(lParam ? reinterpret_cast<const char*>(lParam) : "");
            return TRUE;
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(text_.size());
        case WM_GETTEXT: {
            // wParam is the buffer's size; the text is cut to fit with its terminating zero.
            auto* buffer = reinterpret_cast<char*>(lParam);
            if (!buffer || wParam == 0)
                return 0;
            // With a 10-byte buffer and a 15-byte text, 9 bytes are copied and buffer[9] gets the
            // zero; the return counts 9, without the zero. The check above keeps wParam - 1 from
            // wrapping at 0.
            const std::size_t count = std::min<std::size_t>(text_.size(), wParam - 1);
            std::memcpy(buffer, text_.data(), count);
            buffer[count] = '\0';
            return static_cast<LRESULT>(count);
        }
        case BM_GETCHECK:
            return checked_ ? BST_CHECKED : BST_UNCHECKED;
        case BM_SETCHECK:
            // Any value but BST_CHECKED clears the check.
            SetChecked(wParam == BST_CHECKED);
            return 0;
        case BM_CLICK:
            Click();
            return 0;
        case BM_SETIMAGE:
            // Only icons are taken; any other image kind changes nothing and returns 0.
            if (wParam != IMAGE_ICON)
                return 0;
            return reinterpret_cast<LRESULT>(SwapIcon(reinterpret_cast<HICON>(lParam)));
        case BM_SETFACECOLOR:
            if (IsButtonClass()) {
                // A non-zero wParam sets the colour in lParam, and zero clears it. A control that
                // is not a button ignores the message.
                faceColor_ =
                    wParam ? std::optional<COLORREF>(static_cast<COLORREF>(lParam)) : std::nullopt;
                if (native_)
                    native_->SetFaceColor(faceColor_);
            }
            return 0;
        case STM_SETICON:
            // Statics take the icon in wParam, whereas BM_SETIMAGE takes it in lParam; both return
            // the icon they replace.
            return reinterpret_cast<LRESULT>(SwapIcon(reinterpret_cast<HICON>(wParam)));
        case EM_LIMITTEXT:
            // The limit is capped at 0x7FFFFFFE so it fits an int. It is stored and reported here;
            // DDV_MaxChars sets it when loading.
            limit_ = static_cast<int>(std::min<WPARAM>(wParam, 0x7FFFFFFE));
            return 0;
        case EM_GETLIMITTEXT:
            return limit_;
        case UDM_SETRANGE:
            // The maximum is in the low word and the minimum in the high word. pos_ is not clamped
            // again until the next move.
            upper_ = Signed16(bits);
            lower_ = Signed16(bits >> 16);
            return 0;
        case UDM_GETRANGE:
            // Packs in the same order SetRange uses, so GetRange unpacks it with the same shifts.
            return MAKELPARAM(upper_, lower_);
        case UDM_SETPOS:
            // Only the low word of lParam counts; the answer is the previous position from MoveTo.
            return IsUpDown() ? MoveTo(Signed16(bits)) : 0;
        case UDM_GETPOS:
            // Returned as an unsigned word, so -5 comes back as 0xFFFB; GetPos restores the sign
            // with Signed16.
            return static_cast<WORD>(pos_);
        case UDM_SETBUDDY: {
            const HWND previous = buddy_;
            buddy_ = reinterpret_cast<HWND>(wParam);
            return reinterpret_cast<LRESULT>(previous);
        }
        case UDM_GETBUDDY:
            return reinterpret_cast<LRESULT>(buddy_);
        case UDM_SETACCEL: {
            const auto* accel = reinterpret_cast<const UDACCEL*>(lParam);
            // Only the first entry's increment is used, capped at 0x7FFF. A first increment of 0
            // is refused with FALSE and leaves step_ as it was.
            if (!IsUpDown() || wParam == 0 || !accel || accel[0].nInc == 0)
                return FALSE;
            step_ = static_cast<int>(std::min<UINT>(accel[0].nInc, 0x7FFF));
            return TRUE;
        }
        case WM_KEYDOWN:
            // The up arrow moves toward the range's upper end, however the range is ordered.
            if (IsUpDown() && (style_ & UDS_ARROWKEYS) && (wParam == VK_UP || wParam == VK_DOWN)) {
                // When upper is below lower, up moves numerically down. For example, with lower
                // 10, upper 0, pos 5 and step 1, the up arrow gives 4.
                const int toward = upper_ >= lower_ ? 1 : -1;
                MoveTo(pos_ + (wParam == VK_UP ? toward : -toward) * step_);
            }
            return 0;
        case TCM_GETITEMCOUNT:
            return static_cast<LRESULT>(tabs_.size());
        case TCM_INSERTITEMA: {
            const auto* item = reinterpret_cast<const TCITEMA*>(lParam);
            if (className_ != WC_TABCONTROL || !item)
                return -1;
            // The index is clamped into 0..size, so a negative index inserts at the front and one
            // past the end appends.
            const int at =
                std::clamp<int>(static_cast<int>(wParam), 0, static_cast<int>(tabs_.size()));
            const char* text = (item->mask & TCIF_TEXT) && item->pszText ? item->pszText : "";
            tabs_.insert(tabs_.begin() + at, text);
            // The first item is selected; an item put before the selected one moves it along.
            if (selectedTab_ < 0 || at <= selectedTab_)
                ++selectedTab_;
            // The native control gets the insert and the adjusted selection, so both sides name
            // the same tab.
            if (native_) {
                native_->InsertTab(at, text);
                native_->SelectTab(selectedTab_);
            }
            return at;
        }
        case TCM_GETCURSEL:
            return selectedTab_;
        case TCM_SETCURSEL:
            // Returns the previous selection, or -1; TCM_SETCURFOCUS always answers 0.
            return SelectTab(static_cast<int>(wParam), false);
        case TCM_SETCURFOCUS:
            SelectTab(static_cast<int>(wParam), true);
            return 0;
        case WM_SHOWWINDOW:
            // Only the native widget's visibility changes; style_ is untouched.
            if (native_)
                native_->SetVisible(wParam != FALSE);
            return 0;
        default:
            return CWnd::WindowProc(message, wParam, lParam);
    }
}

LRESULT DialogControl::Notify(UINT code) {
    // The header lives on the stack, so it is valid only during this SendMessage.
    NMHDR header{m_hWnd, static_cast<UINT_PTR>(id_), code};
    return ::SendMessage(dialog_->m_hWnd, WM_NOTIFY, static_cast<WPARAM>(id_),
                         reinterpret_cast<LPARAM>(&header));
}

// Tab indexes out of range, and controls that are not tab controls, get -1 before anything
// changes. As the user, choosing the current tab sends nothing, and a non-zero answer to
// TCN_SELCHANGING keeps the old tab. Otherwise the previous selection is returned.
LRESULT DialogControl::SelectTab(int item, bool asUser) {
    const int previous = selectedTab_;
    if (className_ != WC_TABCONTROL || item < 0 || item >= static_cast<int>(tabs_.size()))
        return -1;
    if (asUser && (item == previous || Notify(TCN_SELCHANGING) != 0))
        return previous;
    selectedTab_ = item;
    if (native_)
        native_->SelectTab(item);
    if (asUser)
        Notify(TCN_SELCHANGE);
    return previous;
}

// ---- CSpinButtonCtrl, CTabCtrl ----

void CSpinButtonCtrl::SetRange(short lower, short upper) {
    // MAKELPARAM(upper, lower) puts the maximum low and the minimum high, matching the unpacking
    // in WindowProc.
    SendMessage(UDM_SETRANGE, 0, MAKELPARAM(upper, lower));
}

void CSpinButtonCtrl::GetRange(int& lower, int& upper) const {
    const auto range = static_cast<std::uintptr_t>(::SendMessage(m_hWnd, UDM_GETRANGE, 0, 0));
    upper = Signed16(range);
    lower = Signed16(range >> 16);
}

int CSpinButtonCtrl::SetPos(int pos) {
    // Only the low 16 bits of pos survive, so 70000 reaches the control as 4464.
    return static_cast<int>(SendMessage(UDM_SETPOS, 0, MAKELPARAM(pos, 0)));
}

int CSpinButtonCtrl::GetPos() const {
    return Signed16(static_cast<std::uintptr_t>(::SendMessage(m_hWnd, UDM_GETPOS, 0, 0)));
}

BOOL CSpinButtonCtrl::SetAccel(int count, const UDACCEL* accel) {
    // A negative count becomes 0, which the control refuses.
    return static_cast<BOOL>(SendMessage(UDM_SETACCEL, static_cast<WPARAM>(std::max(count, 0)),
                                         reinterpret_cast<LPARAM>(accel)));
}

CWnd* CSpinButtonCtrl::GetBuddy() const {
    return CWnd::FromHandle(reinterpret_cast<HWND>(::SendMessage(m_hWnd, UDM_GETBUDDY, 0, 0)));
}

LONG CTabCtrl::InsertItem(int item, const char* text) {
    TCITEMA tab{};
    // pszText is a char*, so a writable copy is handed over; a null text becomes empty. The copy
    // lives until SendMessage returns.
    tab.mask = TCIF_TEXT;
    std::string copy = text ? text : "";
    tab.pszText = copy.data();
    return static_cast<LONG>(
        SendMessage(TCM_INSERTITEMA, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&tab)));
}

int CTabCtrl::GetItemCount() const {
    return static_cast<int>(::SendMessage(m_hWnd, TCM_GETITEMCOUNT, 0, 0));
}

int CTabCtrl::GetCurSel() const {
    return static_cast<int>(::SendMessage(m_hWnd, TCM_GETCURSEL, 0, 0));
}

int CTabCtrl::SetCurSel(int item) {
    return static_cast<int>(SendMessage(TCM_SETCURSEL, static_cast<WPARAM>(item), 0));
}

void SetWindowText(HWND window, const char* text) {
    ::SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

CString GetWindowText(HWND window) {
    // A length of 0 or less gives the empty string without asking for the text.
    const auto length = ::SendMessage(window, WM_GETTEXTLENGTH, 0, 0);
    if (length <= 0)
        return CString();
    // The buffer is one byte longer than the text, to hold WM_GETTEXT's zero. It is then cut to
    // the copied count, which drops the zero and any bytes left unused.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const auto copied =
        ::SendMessage(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(std::max<LRESULT>(copied, 0)));
    return CString(std::move(text));
}
