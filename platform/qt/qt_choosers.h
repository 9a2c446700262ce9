// The colour and folder choosers on Qt Widgets: Qt's own dialogs, modal over the program's
// windows.
#pragma once

#include <string>

#include "platform/base/win_types.h"

bool QtChooseColor(COLORREF initial, COLORREF customColors[16], COLORREF* result);
bool QtChooseFolder(const char* title, const char* startFolder, std::string* folder);
