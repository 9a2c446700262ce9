/*
 * Runs the framework's colour chooser through the dialog services. The constructor fixes the
 * starting colour and flags, and DoModal hands them to the services together with the process-wide
 * custom colours, then keeps the answer.
 */
#include "platform/dialog/color_dialog.h"

#include "platform/base/message_box.h"
#include "platform/dialog/dialog_services.h"

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd*)
    : color_(initial), flags_(flags | CC_ENABLEHOOK | (initial != 0 ? CC_RGBINIT : 0)) {}

COLORREF* CColorDialog::GetSavedCustomColors() {
    static COLORREF colors[16] = {
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    };
    return colors;
}

int CColorDialog::DoModal() {
    DialogServices* services = AfxGetDialogServices();
    COLORREF chosen = 0;
    // Without CC_RGBINIT the chooser starts at black.
    const COLORREF start = (flags_ & CC_RGBINIT) ? color_ : 0;
    // When there are no dialog services, or the chooser reports no choice, color_ keeps its
    // starting value.
    if (!services || !services->ChooseColor(start, GetSavedCustomColors(), &chosen))
        return IDCANCEL;
    // The top byte is dropped, so the result holds only red, green and blue.
    color_ = chosen & 0x00FFFFFF;
    return IDOK;
}
