// The loadable dialog module: where it lies, and the one function it exports.
#pragma once

#include <memory>

#include "platform/dialog/dialog_services.h"

// The module's file name.
inline constexpr char kDialogModuleName[] = "slidora-dialogs.so";

// What the module exports: CreateQtDialogServices, released to the caller (null: no services).
extern "C" DialogServices* SlidoraCreateDialogServices();

// Opens the module (beside the program, else where an install puts it, else in the folder of the
// build that made the program: qt_dialog_loader.h) and makes the services with it; null, with a
// line on standard error, when the module cannot be opened or makes none. The module stays loaded
// for the rest of the run.
std::unique_ptr<DialogServices> LoadQtDialogServices();

// Installs LoadQtDialogServices as the dialog services factory.
void InstallQtDialogModuleFactory();
