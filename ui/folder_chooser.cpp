/*
 * Runs the shell's folder browser and stores a non-empty choice in path, always ending in '/'.
 */
#include "ui/folder_chooser.h"

#include "platform/dialog/shell.h"

int BrowseForFolder(UINT flags, CString& path, const char* title) {
    CString chosen;
    if (!SHBrowseForFolder(title, path, flags, &chosen) || chosen.IsEmpty())
        return 0;
    if (chosen[chosen.GetLength() - 1] != '/')
        chosen += '/';
    path = chosen;
    return 1;
}
