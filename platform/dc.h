// Device contexts: drawing state over a Surface.
// dc.cpp holds the state and the fills; text output and fonts live with the display backend's
// text code; the DIB calls in dib_draw.h.
#pragma once

#include "platform/gdi.h"
#include "platform/surface.h"
#include "platform/win_types.h"

class CFont;

inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;
inline constexpr int LOGPIXELSY = 90;

// The object behind an HDC.
struct DeviceContext {
    Surface* surface = nullptr;  // not owned; null draws nothing
    HPALETTE palette = nullptr;  // selected palette; null means the stock default palette
    int stretchMode = BLACKONWHITE;
    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    HFONT font = nullptr;  // null: the default font
    int logPixelsY = 96;
};

class CDC {
public:
    CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC() = default;

    HDC m_hDC = nullptr;

    // Returns the previously selected palette (as a temporary wrapper), or null.
    CPalette* SelectPalette(CPalette* palette, BOOL forceBackground);
    UINT RealizePalette();
    void FillSolidRect(const RECT* rect, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    int SetBkMode(int mode);
    COLORREF SetTextColor(COLORREF color);
    int GetDeviceCaps(int index) const;
    CFont* SelectObject(CFont* font);
    BOOL TextOut(int x, int y, const char* text, int length);
};
