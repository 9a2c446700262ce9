// The entry of the loadable dialog module (slidora-dialogs.so): the program opens it only when a
// dialog is first needed, so that a show never loads Qt Widgets. The module uses the program's own
// platform core, which the program exports to it.
#include "platform/qt/qt_dialog_module.h"

#include "platform/qt/qt_dialog_services.h"

extern "C" DialogServices* SlidoraCreateDialogServices() {
    return CreateQtDialogServices().release();
}
