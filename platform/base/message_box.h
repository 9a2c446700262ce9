// Message boxes of the framework. The core only passes the text on: whoever shows dialogs
// installs a handler that shows it (platform/dialog/dialog_services.h); without one the text goes
// to standard error.
#pragma once

#include <functional>

#include "platform/base/win_types.h"

// Buttons.
inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_OKCANCEL = 0x00000001;
inline constexpr UINT MB_YESNO = 0x00000004;
// Icons.
inline constexpr UINT MB_ICONHAND = 0x00000010;
inline constexpr UINT MB_ICONQUESTION = 0x00000020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
inline constexpr UINT MB_ICONASTERISK = 0x00000040;
inline constexpr UINT MB_ICONERROR = MB_ICONHAND;
inline constexpr UINT MB_ICONSTOP = MB_ICONHAND;
inline constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr UINT MB_TYPEMASK = 0x0000000F;
inline constexpr UINT MB_ICONMASK = 0x000000F0;

// Results.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Shows text with the buttons and icon of type under caption (null: the program's name); returns
// the button chosen.
using MessageBoxHandler = std::function<int(const char* text, const char* caption, UINT type)>;

// Installs handler (an empty one restores standard error); returns the one it replaces.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// Hands text to the installed handler and returns its result; without a handler writes the text
// as one line to standard error and returns IDOK.
int AfxMessageBox(const char* text, UINT type = MB_OK);
// What happens without a handler: text as one line on standard error; returns IDOK.
int WriteMessageToStandardError(const char* text);
// The same with a caption of the caller's (null: the program's name), as CWnd::MessageBox shows.
int ShowMessageBox(const char* text, const char* caption, UINT type);
