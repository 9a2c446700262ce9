// Drawing a picture onto a device context: its block goes to the DIB calls as it is, with the
// colour table in index form, so the colours come from the palette selected into the context.
#include <cstddef>
#include <vector>

#include "imagelib/image_impl.h"
#include "platform/dc.h"
#include "platform/dib_draw.h"

namespace {

const BITMAPINFO* Info(const BITMAPINFOHEADER* lpbi) {
    return reinterpret_cast<const BITMAPINFO*>(lpbi);
}

// An index for a colour of the picture's palette; without one, CLR_INVALID's low byte as the
// callers of NearestIndex keep it.
int NearestIndexOrInvalid(const CImagePalette* palette, BYTE r, BYTE g, BYTE b) {
    const UINT index = palette ? palette->NearestIndex(r, g, b) : CLR_INVALID;
    return static_cast<BYTE>(index);
}

}  // namespace

int CImageImpl::Draw(CDC* dc, int xDest, int yDest, int drawWidth, int drawHeight, int xSrc,
                     int ySrc) {
    if (!lpbi)
        return 0;
    if (!dc || !dc->m_hDC)
        return 1;
    HDC hdc = dc->m_hDC;
    ::RealizePalette(hdc);
    if (drawWidth == -1)
        drawWidth = width;
    if (drawHeight == -1)
        drawHeight = height;
    SetDIBitsToDevice(hdc, xDest, yDest, static_cast<DWORD>(drawWidth),
                      static_cast<DWORD>(drawHeight), xSrc, ySrc, 0, static_cast<UINT>(height),
                      bits, Info(lpbi), DIB_PAL_COLORS);
    return 1;
}

int CImageImpl::StretchDraw(CDC* dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc,
                            int ySrc, int srcWidth, int srcHeight) {
    if (!lpbi)
        return 0;
    if (!dc || !dc->m_hDC)
        return 1;
    HDC hdc = dc->m_hDC;
    if (destWidth == -1)
        destWidth = width;
    if (destHeight == -1)
        destHeight = height;
    if (srcWidth == -1)
        srcWidth = width - xSrc;
    if (srcHeight == -1)
        srcHeight = height - ySrc;
    ::RealizePalette(hdc);
    SetStretchBltMode(hdc, COLORONCOLOR);
    auto stretch = [&](DWORD rop) {
        StretchDIBits(hdc, xDest, yDest, destWidth, destHeight, xSrc, ySrc, srcWidth, srcHeight,
                      bits, Info(lpbi), DIB_PAL_COLORS, rop);
    };
    if (transparentIndex == -1) {
        stretch(SRCCOPY);
        return 1;
    }

    // Transparent index: a mask (white where transparent) ANDed in, then the picture with its
    // transparent pixels black ORed over it; the pixels are put back afterwards.
    std::vector<BYTE> copy(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const int black = NearestIndexOrInvalid(imagePalette, 0, 0, 0);
    const int white = NearestIndexOrInvalid(imagePalette, 255, 255, 255);
    auto at = [&](int x, int y) -> BYTE& {
        return copy[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(x)];
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            at(x, y) = static_cast<BYTE>(GetIndex(x, y));
            SetIndex(x, y, GetIndex(x, y) == transparentIndex ? white : black);
        }
    }
    stretch(SRCAND);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            SetIndex(x, y, at(x, y));
            if (GetIndex(x, y) == transparentIndex)
                SetIndex(x, y, black);
        }
    }
    stretch(SRCPAINT);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            SetIndex(x, y, at(x, y));
    }
    return 1;
}
