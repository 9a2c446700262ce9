// The display of the program: Qt on the X server (Qt's offscreen platform in tests).
#pragma once

#include <memory>

#include "platform/window/display.h"

// Makes the Qt display: the QApplication (unless one exists), on Qt's xcb platform unless
// QT_QPA_PLATFORM names another. Null when the X server cannot be reached, so that a window that
// cannot be shown fails to be created instead of ending the program inside Qt.
std::unique_ptr<PlatformDisplay> CreateQtDisplay();

// Installs CreateQtDisplay as the display factory (platform/window/display.h), and a message box
// handler (platform/base/message_box.h) that shows AfxMessageBox as a Qt message box.
void InstallQtDisplayFactory();
