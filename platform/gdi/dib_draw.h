// Drawing device-independent bitmaps onto a device context's 32-bit surface.
// The blits are in dib_draw.cpp (formats in dib_source, RLE codes in dib_rle); the palette and
// stretch-mode state of the device context in dc.cpp.
//
// Bitmaps: 1, 2, 4, 8, 16, 24 and 32 bits a pixel; BI_RGB (16 bits as 5-5-5, 32 bits as 8-8-8
// with the top byte ignored), BI_BITFIELDS at 16 and 32 bits (the three masks at byte 40 of the
// header), BI_RLE8 and BI_RLE4 (bottom-up only); rows bottom-up (positive biHeight) or top-down.
// colorUse DIB_RGB_COLORS takes the table's RGBQUADs; DIB_PAL_COLORS takes 16-bit words that
// index the palette selected into the device context (the stock default palette when none is).
// A pixel index beyond the table's entries, or a word beyond the palette's, draws black.
// Pixels that RLE codes skip are left as they are.
//
// Rectangles: an origin and a signed size cover [origin, origin + size) for a positive size and
// [origin + size, origin) for a negative one; the picture is mirrored along an axis where the
// source and destination sizes differ in sign. Source rows count in memory order, so ySrc = 0 is
// the bottom row of a bottom-up bitmap and the top row of a top-down one. Scaling takes, for each
// destination pixel, the source pixel under its centre (COLORONCOLOR; every stretch mode draws
// so). Destination pixels off the surface, or whose source pixel lies outside the bitmap, are
// left alone.
//
// What the caller guarantees: `info` holds the header (biSize bytes, 40 to 124) and the colour
// table behind it (up to 256 entries); `bits` holds stride × rows bytes for an uncompressed
// bitmap (stride = ((biWidth × biBitCount + 31) / 32) × 4; rows = the bitmap's height, or the
// scan lines handed to SetDIBitsToDevice) and biSizeImage bytes of codes for an RLE one. No read
// goes beyond that, whatever the header or the codes say, and nothing is allocated in proportion
// to the bitmap: a malformed bitmap draws what it can.
#pragma once

#include "platform/base/win_types.h"
#include "platform/gdi/dib_types.h"

// Copies width × height pixels 1:1 from the source rectangle whose first memory row is ySrc to
// the destination whose top-left corner is (xDest, yDest). `bits` holds scan lines startScan to
// startScan + scanLines - 1 (memory order) only; the rest of the rectangle is not drawn. Returns
// the number of scan lines `bits` holds (at most the bitmap's height less startScan), 0 when the
// call is refused (no device context or surface, a header this code does not draw, null
// pointers, startScan past the bitmap).
int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc,
                      UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info,
                      UINT colorUse);
// Scales the source rectangle to the destination rectangle with raster operation SRCCOPY,
// SRCAND or SRCPAINT (on the RGB bits; the surface stays opaque). Returns |srcHeight|, also when
// clipping left nothing to draw; 0 when the call is refused (as above, a zero size, or another
// raster operation).
int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info,
                  UINT colorUse, DWORD rop);
// Scales an uncompressed indexed bitmap (1, 2, 4 or 8 bits) in one pass, where a destination
// pixel d under a source pixel of index i becomes (d & colour(andIndex[i])) | colour(orIndex[i]),
// colour(k) being what the colour table and colorUse make of index k: the pixels that an SRCAND
// pass of the bitmap with its indices mapped through andIndex, followed by an SRCPAINT pass with
// them mapped through orIndex, would leave. Both tables hold 256 entries. Returns as
// StretchDIBits; 0 also for a bitmap of another kind.
int StretchDIBitsMasked(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc,
                        int ySrc, int srcWidth, int srcHeight, const void* bits,
                        const BITMAPINFO* info, UINT colorUse, const BYTE* andIndex,
                        const BYTE* orIndex);
// Whether drawing a bitmap with this header writes every pixel of its destination that lies on
// the surface: uncompressed rows of a depth drawn here. Run-length codes may skip pixels.
bool DIBitsCoverDestination(const BITMAPINFOHEADER& header);
// Returns the previous mode, 0 without a device context or for a mode outside 1 to 4.
int SetStretchBltMode(HDC hdc, int mode);
// The surface holds true colour, so realising maps nothing; returns the number of entries of the
// selected palette (0 without a device context).
UINT RealizePalette(HDC hdc);
// Selects a palette into the device context; returns the previous one (the stock default palette
// when none was selected), null when hdc or palette is null.
HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL forceBackground);
