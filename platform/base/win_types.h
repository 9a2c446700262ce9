// Basic Win32 value types, constants and handles that the rest of the code is written against.
#pragma once

#include <cstdint>

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using UINT = unsigned int;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using COLORREF = DWORD;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

// The classic path buffer size; our paths may be longer, see CString.
inline constexpr int MAX_PATH = 260;

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
    friend bool operator==(const RECT&, const RECT&) = default;
};

struct POINT {
    LONG x;
    LONG y;
};

struct SIZE {
    LONG cx;
    LONG cy;
};

// COLORREF: red in the low byte, then green, then blue.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
           (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) {
    return static_cast<BYTE>(c);
}
constexpr BYTE GetGValue(COLORREF c) {
    return static_cast<BYTE>(c >> 8);
}
constexpr BYTE GetBValue(COLORREF c) {
    return static_cast<BYTE>(c >> 16);
}

inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// Handles. GDI objects share one base so that every typed handle converts to HGDIOBJ.
struct GdiObject;
struct PaletteObject;
struct FontObject;
struct DeviceContext;
using HGDIOBJ = GdiObject*;
using HPALETTE = PaletteObject*;
using HFONT = FontObject*;
using HDC = DeviceContext*;
using HANDLE = void*;
using HGLOBAL = void*;
using HLOCAL = void*;
