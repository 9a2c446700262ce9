// The folder chooser of the settings dialog.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/win_types.h"

// Opens the folder browser with title, on the folder that path names when it is not empty.
// Returns 1 with the chosen folder in path, ending in '/' so that a file name can follow it
// directly (the root "/" as it is); 0 when the user cancelled, leaving path as it was. Paths have
// no length limit.
int BrowseForFolder(UINT flags, CString& path, const char* title);
