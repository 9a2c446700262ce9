// The shell's services that dialogs use: opening a document (a web address) and the folder
// browser.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/win_types.h"
#include "platform/window/messages.h"

inline constexpr int SW_SHOWNORMAL = 1;
// Folder browser flags.
inline constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;

// Opens file with the desktop's default action; on this platform only web addresses (and other
// URLs the desktop knows) are opened, in the user's browser. Returns a value above 32 on success,
// as the shell does, and 2 (file not found) when nothing could open it. The window, verb,
// parameters and folder are ignored.
HINSTANCE ShellExecuteA(HWND window, const char* verb, const char* file, const char* parameters,
                        const char* folder, int showCommand);

// The folder browser, modal, showing title and opening on startFolder when it is not empty; only
// file-system folders can be chosen. TRUE with the chosen folder's full path (no trailing '/' but
// for the root) in folder; FALSE when the user cancelled or there is no browser to show.
BOOL SHBrowseForFolder(const char* title, const char* startFolder, UINT flags, CString* folder);
