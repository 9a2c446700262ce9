// Device contexts: drawing state over a Surface.
// dc.cpp holds the state and the fills; text output and fonts live with the display backend's
// text code; the DIB calls in dib_draw.h.
#pragma once

#include <memory>

#include "platform/base/win_types.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/text_drawing.h"

class CFont;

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
    CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC();

    HDC m_hDC = nullptr;

    // Selects `palette` and returns the palette selected before, null when `palette` is null or
    // there is no device context. The result is the CPalette that was selected through this CDC
    // when there is one; otherwise a temporary wrapper owned by this CDC (it never deletes the
    // palette), valid until the next SelectPalette call on this CDC or its destruction. Selecting
    // the result back restores the previous state. As in GDI, a palette must not be deleted while
    // it is selected.
    CPalette* SelectPalette(CPalette* palette, BOOL forceBackground);
    UINT RealizePalette();
    // Fills [left, right) × [top, bottom), clipped to the surface; nothing when the rectangle is
    // empty or inverted. Like the framework's, it leaves `color` as the background colour.
    void FillSolidRect(const RECT* rect, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    // Both return the previous value; 0 (CLR_INVALID for the colour) without a device context or
    // for a mode other than TRANSPARENT and OPAQUE.
    int SetBkMode(int mode);
    COLORREF SetTextColor(COLORREF color);
    int GetDeviceCaps(int index) const;
    CFont* SelectObject(CFont* font);
    BOOL TextOut(int x, int y, const char* text, int length);
    // The size TextOut would give the text with the selected font; {0, 0} when it cannot be
    // measured (no device context, no display).
    SIZE GetTextExtent(const char* text, int length) const;

private:
    // The palette last selected through this CDC and its handle at that time; it is handed back
    // only while that handle is still the selected one (never read: it may be gone since).
    CPalette* selectedPalette_ = nullptr;
    HPALETTE selectedHandle_ = nullptr;
    std::unique_ptr<CPalette> tempPalette_;  // the wrapper SelectPalette may hand out
};

// A device context over a surface in memory, for drawing off screen and in tests:
//     Surface surface; surface.Resize(640, 480);
//     MemoryDC dc(&surface);          // dc.m_hDC draws onto `surface`
//     dc.FillSolidRect(0, 0, 640, 480, RGB(0, 0, 0));
// The surface must outlive the MemoryDC; a null surface gives a device context that draws
// nothing.
class MemoryDC : public CDC {
public:
    explicit MemoryDC(Surface* surface);
    ~MemoryDC() override;

private:
    DeviceContext context_;
};
