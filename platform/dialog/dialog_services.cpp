#include "platform/dialog/dialog_services.h"

#include "platform/base/made_on_first_need.h"
#include "platform/base/message_box.h"

namespace {

// Never destroyed: the services are closed explicitly (AfxCloseDialogServices) while the program
// runs.
MadeOnFirstNeed<DialogServices>& State() {
    static auto* state = new MadeOnFirstNeed<DialogServices>;
    return *state;
}

// The framework's message boxes are made on first need like any other dialog; without services
// the text goes where it goes without a handler.
int ShowWithServices(const char* text, const char* caption, UINT type) {
    if (DialogServices* services = AfxGetDialogServices())
        return services->MessageBox(text, caption, type);
    return WriteMessageToStandardError(text);
}

}  // namespace

void AfxSetDialogServicesFactory(DialogServicesFactory factory) {
    State().SetFactory(factory);
    SetMessageBoxHandler(&ShowWithServices);
}

DialogServices* AfxGetDialogServices() {
    return State().Get();
}

void AfxSetDialogServices(std::unique_ptr<DialogServices> services) {
    State().Set(std::move(services));
    SetMessageBoxHandler(&ShowWithServices);
}
