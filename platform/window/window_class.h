// Window classes: the class style, cursor, background brush and icon that windows share.
#pragma once

#include <string>

#include "platform/base/win_types.h"
#include "platform/window/cursor.h"
#include "platform/window/messages.h"

// Class styles. Windows of this layer keep their size, so the redraw-on-resize styles change
// nothing.
inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;

struct WindowClass {
    std::string name;
    UINT style = 0;
    HCURSOR cursor = nullptr;  // the pointer over the client area; null leaves the default
    // Background brush and icon are kept but not used: windows here erase nothing (their
    // painting fills the background) and top-level windows show no icon.
    HBRUSH background = nullptr;
    HICON icon = nullptr;
};

// Registers a class with these attributes and returns its name; the same attributes give the
// same name (and one registration). The text stays valid for the life of the program.
const char* AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr,
                                HBRUSH background = nullptr, HICON icon = nullptr);
// The class of this name; the default class (no style, cursor, brush or icon) for null or "";
// null for a name that was never registered.
const WindowClass* FindWindowClass(const char* name);
