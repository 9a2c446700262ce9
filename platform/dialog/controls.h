// Dialog controls: the messages they take, with their published values, and the framework's
// classes over the up-down and tab controls.
//
// A control of a dialog is a window of the core that keeps its own state (text, check, icon,
// range and position, tabs); the display's native control shows that state. Messages reach it
// like any window's: SendMessage for a program's requests, posted BM_CLICK and WM_KEYDOWN for what
// the user does (platform/window/display.h).
#pragma once

#include "platform/base/cstring.h"
#include "platform/dialog/dialog_styles.h"
#include "platform/window/wnd.h"

// Window messages of dialogs.
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_ICONERASEBKGND = 0x0027;
inline constexpr UINT WM_QUERYDRAGICON = 0x0037;
inline constexpr UINT WM_GETICON = 0x007F;
inline constexpr UINT WM_SETICON = 0x0080;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr WPARAM ICON_SMALL = 0;
inline constexpr WPARAM ICON_BIG = 1;

// Buttons. A click on an auto check box turns its check over before the dialog hears of it.
inline constexpr UINT BM_GETCHECK = 0x00F0;
inline constexpr UINT BM_SETCHECK = 0x00F1;
inline constexpr UINT BM_CLICK = 0x00F5;
inline constexpr UINT BM_SETIMAGE = 0x00F7;
inline constexpr WPARAM BST_UNCHECKED = 0;
inline constexpr WPARAM BST_CHECKED = 1;
inline constexpr WPARAM IMAGE_ICON = 1;
inline constexpr UINT BN_CLICKED = 0;  // notification code in the high word of WM_COMMAND
// This platform's own: a push button's face painted in a colour, so that the colour is seen
// rather than read (wParam TRUE and the COLORREF in lParam), or back to its own face and image
// (wParam FALSE). The colour shows instead of the button's image.
inline constexpr UINT BM_SETFACECOLOR = WM_USER + 0x200;

// Statics.
inline constexpr UINT STM_SETICON = 0x0170;

// Edits.
inline constexpr UINT EM_LIMITTEXT = 0x00C5;
inline constexpr UINT EM_GETLIMITTEXT = 0x00D5;

// Up-down controls.
inline constexpr UINT UDM_SETRANGE = WM_USER + 101;
inline constexpr UINT UDM_GETRANGE = WM_USER + 102;
inline constexpr UINT UDM_SETPOS = WM_USER + 103;
inline constexpr UINT UDM_GETPOS = WM_USER + 104;
inline constexpr UINT UDM_SETBUDDY = WM_USER + 105;
inline constexpr UINT UDM_GETBUDDY = WM_USER + 106;
inline constexpr UINT UDM_SETACCEL = WM_USER + 107;
// An acceleration: after nSec seconds of a held arrow, each step moves by nInc.
struct UDACCEL {
    UINT nSec;
    UINT nInc;
};

// Tab controls. TCM_SETCURSEL selects silently, as the program asks; TCM_SETCURFOCUS selects as
// the user does: the dialog gets WM_NOTIFY TCN_SELCHANGING (a non-zero result keeps the old tab),
// then TCN_SELCHANGE once the new one is selected.
inline constexpr UINT TCM_GETITEMCOUNT = 0x1304;
inline constexpr UINT TCM_INSERTITEMA = 0x1307;
inline constexpr UINT TCM_GETCURSEL = 0x130B;
inline constexpr UINT TCM_SETCURSEL = 0x130C;
inline constexpr UINT TCM_SETCURFOCUS = 0x1330;
inline constexpr UINT TCN_SELCHANGE = static_cast<UINT>(-551);
inline constexpr UINT TCN_SELCHANGING = static_cast<UINT>(-552);
inline constexpr UINT TCIF_TEXT = 0x0001;
struct TCITEMA {
    UINT mask;
    DWORD dwState;
    DWORD dwStateMask;
    char* pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
};

// The framework's up-down control. Its position is a signed 16-bit number inside its range; a
// position set outside the range moves to the nearer end; with UDS_SETBUDDYINT every new position
// is written into the buddy as decimal text.
class CSpinButtonCtrl : public CWnd {
public:
    // UDM_SETRANGE: the maximum goes in the low word, the minimum in the high word.
    void SetRange(short lower, short upper);
    void GetRange(int& lower, int& upper) const;
    // UDM_SETPOS with the low 16 bits of pos; returns the previous position.
    int SetPos(int pos);
    int GetPos() const;
    CWnd* GetBuddy() const;
    // UDM_SETACCEL. Every step moves by the first acceleration's increment: a held arrow repeats
    // at that step and does not speed up. FALSE, with the step as it was, for no acceleration or
    // an increment of 0.
    BOOL SetAccel(int count, const UDACCEL* accel);
};

// The framework's tab control.
class CTabCtrl : public CWnd {
public:
    // Inserts a text item at item (an index past the end appends); its index, or -1.
    LONG InsertItem(int item, const char* text);
    int GetItemCount() const;
    // The selected item, -1 when there is none.
    int GetCurSel() const;
    // Selects item without telling the dialog; the item selected before, or -1 when item is no
    // item's index.
    int SetCurSel(int item);
};

// Text and check state of a dialog's controls through their handles.
void SetWindowText(HWND window, const char* text);
CString GetWindowText(HWND window);
