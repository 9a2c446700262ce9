// Drawing device-independent bitmaps onto a device context's 32-bit surface.
// Implemented in platform/dib_draw.cpp.
#pragma once

#include "platform/dib_types.h"
#include "platform/win_types.h"

// Both return the number of scan lines drawn (0 when nothing was drawn).
int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc,
                      UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info,
                      UINT colorUse);
int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info,
                  UINT colorUse, DWORD rop);
// Returns the previous mode, 0 on failure.
int SetStretchBltMode(HDC hdc, int mode);
// Maps the device context's selected palette; returns its entry count.
UINT RealizePalette(HDC hdc);
// Selects a palette into the device context; returns the previous one.
HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL forceBackground);
