// Window, dialog and control styles with their published values, as dialog templates use them.
#pragma once

#include "platform/base/win_types.h"

// Window styles (WS_POPUP, WS_CHILD and WS_VISIBLE are in platform/window/wnd.h).
inline constexpr DWORD WS_CAPTION = 0x00C00000;
// WS_CAPTION's bits include this one, so a caption test must compare style & WS_CAPTION with
// WS_CAPTION; a nonzero and is also true for a bare border.
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
// An extended style, meant for a template's exstyle line, though the name table accepts it on
// either line.
inline constexpr DWORD WS_EX_APPWINDOW = 0x00040000;
// Dialog styles.
inline constexpr DWORD DS_MODALFRAME = 0x00000080;
inline constexpr DWORD DS_SETFONT = 0x00000040;
// Buttons.
inline constexpr DWORD BS_PUSHBUTTON = 0x00000000;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x00000001;
inline constexpr DWORD BS_AUTOCHECKBOX = 0x00000003;
inline constexpr DWORD BS_GROUPBOX = 0x00000007;
inline constexpr DWORD BS_AUTORADIOBUTTON = 0x00000009;
// Button types are values in these low four bits, not flags: compare style & BS_TYPEMASK with a
// type, since BS_AUTORADIOBUTTON's 9 also holds BS_DEFPUSHBUTTON's 1.
inline constexpr DWORD BS_TYPEMASK = 0x0000000F;
inline constexpr DWORD BS_ICON = 0x00000040;
inline constexpr DWORD BS_LEFT = 0x00000100;
inline constexpr DWORD BS_TOP = 0x00000400;
// Edits.
inline constexpr DWORD ES_AUTOHSCROLL = 0x00000080;
inline constexpr DWORD ES_READONLY = 0x00000800;
// Statics.
inline constexpr DWORD SS_LEFT = 0x00000000;
inline constexpr DWORD SS_RIGHT = 0x00000002;
inline constexpr DWORD SS_ICON = 0x00000003;
inline constexpr DWORD SS_BLACKFRAME = 0x00000007;
inline constexpr DWORD SS_TYPEMASK = 0x0000001F;
inline constexpr DWORD SS_NOPREFIX = 0x00000080;
// Up-down controls.
inline constexpr DWORD UDS_SETBUDDYINT = 0x00000002;
inline constexpr DWORD UDS_ALIGNRIGHT = 0x00000004;
inline constexpr DWORD UDS_AUTOBUDDY = 0x00000010;
inline constexpr DWORD UDS_ARROWKEYS = 0x00000020;

// Control class names.
inline constexpr char WC_BUTTON[] = "BUTTON";
inline constexpr char WC_EDIT[] = "EDIT";
inline constexpr char WC_STATIC[] = "STATIC";
inline constexpr char UPDOWN_CLASS[] = "msctls_updown32";
inline constexpr char WC_TABCONTROL[] = "SysTabControl32";
