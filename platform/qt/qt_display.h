// The display of the program: Qt on the X server (Qt's offscreen platform in tests).
#pragma once

#include <memory>

#include "platform/window/display.h"

class QGuiApplication;

// Makes the Qt application of the display, from the arguments that Qt keeps for its lifetime.
using QtApplicationMaker = std::unique_ptr<QGuiApplication> (*)(int& argc, char** argv);

// Makes the Qt display: the Qt application (unless one exists), on Qt's xcb platform unless
// QT_QPA_PLATFORM names another. Null when the X server cannot be reached, so that a window that
// cannot be shown fails to be created instead of ending the program inside Qt. The application is
// a QGuiApplication: the windows of a show need no Qt Widgets, and start sooner without them.
std::unique_ptr<PlatformDisplay> CreateQtDisplay();
// The same on an application that makeApplication makes (the dialog services make a
// QApplication, which Qt Widgets need).
std::unique_ptr<PlatformDisplay> CreateQtDisplay(QtApplicationMaker makeApplication);

// Installs CreateQtDisplay as the display factory (platform/window/display.h).
void InstallQtDisplayFactory();
