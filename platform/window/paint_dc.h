// Painting: BeginPaint and EndPaint, CPaintDC, and device contexts over a window (GetDC).
// A window's device context draws on the window's client-area surface; the surface is shown
// (presented by the display) when the device context is released or the painting ends, so every
// change appears at once after the drawing code finished with it.
#pragma once

#include "platform/base/win_types.h"
#include "platform/gdi/dc.h"
#include "platform/window/messages.h"

class CWnd;

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;   // the update region asked for erasing (windows here have no background brush)
    RECT rcPaint;  // the bounding rectangle of the update region
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};

// Starts painting: takes the window's update region (the window is valid afterwards) and returns
// a device context over its surface, with LOGPIXELSY from the display. Null when the window does
// not exist. Drawing is not clipped to the update region.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
// Shows the painted surface and frees the device context.
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
// A device context over the window's client-area surface; null when the window does not exist.
HDC GetDC(HWND window);
// Shows the surface and frees the device context; 1 when released, 0 otherwise.
int ReleaseDC(HWND window, HDC dc);

// The device context of one WM_PAINT: BeginPaint in the constructor, EndPaint in the destructor.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* window);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps{};

protected:
    HWND m_hWnd = nullptr;
};
