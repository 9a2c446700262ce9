/*
 * Implements the fake dialog services, which record each request in public fields for the test to
 * inspect. Install hands the services to AfxSetDialogServices and keeps only a raw pointer.
 * Dialogs add themselves to `dialogs` when created and remove themselves when destroyed, so the
 * list holds only living ones. Each control is owned by the dialog that added it. The choosers
 * record how they were opened even when they cancel.
 */
#include "support/fake_dialog_services.h"

#include <algorithm>

FakeDialogServices* FakeDialogServices::Install() {
    auto services = std::make_unique<FakeDialogServices>();
    FakeDialogServices* raw = services.get();
    AfxSetDialogServices(std::move(services));
    // The caller does not own this pointer, which stays valid only while these services remain
    // installed.
    return raw;
}

int FakeDialogServices::MessageBox(const char* text, const char* caption, UINT type) {
    shownBoxes.push_back(ShownBox{text, caption ? caption : "", type});
    // The box is recorded first, so the hook can already find it in shownBoxes.
    if (whileMessageBox)
        whileMessageBox();
    // The test cannot vary this answer; every box returns 1.
    return 1;
}

bool FakeDialogServices::MeasureDialogFont(const LOGFONT& font, int* width, int* height) {
    dialogFont = font;
    *width = averageWidth;
    *height = charHeight;
    return true;
}

std::unique_ptr<NativeDialog> FakeDialogServices::CreateNativeDialog(
    const NativeDialogParams& params) {
    auto dialog = std::make_unique<Dialog>(this, params);
    // Only a raw pointer is kept, since ownership passes to the caller; the destructor below takes
    // it out of the list again.
    dialogs.push_back(dialog.get());
    return dialog;
}

FakeDialogServices::Dialog::~Dialog() {
    std::erase(owner->dialogs, this);
}

NativeControl* FakeDialogServices::Dialog::AddControl(const NativeControlParams& p) {
    auto control = std::make_unique<Control>();
    control->params = p;
    control->className = p.className;
    control->text = p.text;
    control->dialog = this;
    // The control lives as long as its dialog, so the returned pointer dies with the dialog.
    controls.push_back(std::move(control));
    return controls.back().get();
}

void FakeDialogServices::Control::SetFocus() {
    dialog->focus = this;
}

// Returns the first control with that id, or null when none has it.
FakeDialogServices::Control* FakeDialogServices::Dialog::ControlOf(int id) const {
    for (const auto& control : controls) {
        if (control->params.id == id)
            return control.get();
    }
    return nullptr;
}

bool FakeDialogServices::ChooseColor(COLORREF initial, COLORREF[16], COLORREF* result) {
    // The start colour is recorded before the answer is chosen, so cancelled choosers are counted
    // as well; the custom colours are ignored.
    colorStarts.push_back(initial);
    if (!colorChoice)
        return false;
    *result = *colorChoice;
    return true;
}

bool FakeDialogServices::ChooseFolder(const char* title, const char* startFolder,
                                      std::string* folder) {
    folderRequests.emplace_back(title, startFolder);
    if (!folderChoice)
        return false;
    *folder = *folderChoice;
    return true;
}

bool FakeDialogServices::OpenUrl(const char* url) {
    // The address is kept even when urlsOpen makes the call report failure.
    openedUrls.emplace_back(url);
    return urlsOpen;
}
