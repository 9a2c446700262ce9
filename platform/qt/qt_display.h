// The display of the program: Qt on the X server (Qt's offscreen platform in tests).
#pragma once

#include <memory>

#include "platform/window/display.h"

// Makes the Qt display: the Qt application (unless one exists), on Qt's xcb platform unless
// QT_QPA_PLATFORM names another. Null when the X server cannot be reached, so that a window that
// cannot be shown fails to be created instead of ending the program inside Qt. The display for
// windows starts no Qt Widgets, which only dialogs, the choosers and message boxes need: a show
// starts sooner without them.
std::unique_ptr<PlatformDisplay> CreateQtDisplay();
std::unique_ptr<PlatformDisplay> CreateQtDialogDisplay();

// Installs CreateQtDisplay and CreateQtDialogDisplay as the display factories
// (platform/window/display.h), and a message box handler (platform/base/message_box.h) that shows
// AfxMessageBox as a Qt message box.
void InstallQtDisplayFactory();
