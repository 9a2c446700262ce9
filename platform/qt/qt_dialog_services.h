// The dialog services of the program (platform/dialog/dialog_services.h) on Qt Widgets.
#pragma once

#include <memory>

#include "platform/dialog/dialog_services.h"

// Makes the services on the Qt display, which it makes first (on a QApplication) when it is not
// made yet. Null when the display cannot be made, or when it runs without Qt Widgets already (a
// show that was started without them gets no dialogs).
std::unique_ptr<DialogServices> CreateQtDialogServices();

// Installs CreateQtDialogServices as the dialog services factory.
void InstallQtDialogServicesFactory();
