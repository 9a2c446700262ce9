// Message boxes and web addresses through Qt.
#pragma once

#include "platform/base/win_types.h"

// A modal QMessageBox; type and result use the published MB_ and ID values.
int QtMessageBox(const char* text, const char* caption, UINT type);
// Opens the address with the desktop's browser.
bool QtOpenUrl(const char* url);
