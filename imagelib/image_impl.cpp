#include "imagelib/image_impl.h"

#include <algorithm>
#include <cstddef>

#include "platform/base/message_box.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dib_draw.h"

CImageImpl::~CImageImpl() {
    ReleaseBlock();
    ReleasePalette();
}

void CImageImpl::ReleaseBlock() {
    FreeDib(lpbi);
    lpbi = nullptr;
    bits = nullptr;
}

void CImageImpl::ReleasePalette() {
    delete imagePalette;
    imagePalette = nullptr;
}

int CImageImpl::Inside(int x, int y) {
    return x >= 0 && x < width && y >= 0 && y < height ? 1 : 0;
}

int CImageImpl::Create(int newWidth, int newHeight, int newDepth, int newColorType) {
    width = newWidth;
    height = newHeight;
    depth = newDepth;
    if (newColorType >= 0) {
        colorType = newColorType;
    } else {
        colorType = depth <= 8 ? COLOR_TYPE_GRAY : COLOR_TYPE_RGB;
    }
    ReleaseBlock();
    ReleasePalette();
    lpbi = AllocDib(depth, width, height);
    if (!lpbi)
        return 0;
    bits = reinterpret_cast<BYTE*>(lpbi) + DibPixelOffset(lpbi);
    effWidth = static_cast<int>(DibStride(depth, width));
    return effWidth;
}

BYTE* CImageImpl::PixelAddress(int x, int y) {
    if (!bits || !lpbi || !Inside(x, y))
        return nullptr;
    if (IsRunLength(lpbi->biCompression))
        return nullptr;
    const std::size_t column = static_cast<std::size_t>(x) * static_cast<std::size_t>(depth) / 8;
    return bits + static_cast<std::size_t>(y) * static_cast<std::size_t>(effWidth) + column;
}

namespace {

// Whether the pixel bytes are blue, green, red: 24 or 32 bits, and for 32 bits with colour masks
// only the masks of that same layout.
bool HasByteColors(const BITMAPINFOHEADER* lpbi, int depth) {
    if (depth != 24 && depth != 32)
        return false;
    if (!lpbi || lpbi->biCompression != BI_BITFIELDS)
        return true;
    const auto* masks =
        reinterpret_cast<const DWORD*>(reinterpret_cast<const BYTE*>(lpbi) + lpbi->biSize);
    return masks[0] == 0xFF0000 && masks[1] == 0x00FF00 && masks[2] == 0x0000FF;
}

// Where the pixel's bits lie in its byte: most significant bits leftmost.
int IndexShift(int x, int depth) {
    return 8 - depth - (x * depth) % 8;
}

}  // namespace

int CImageImpl::GetIndex(int x, int y) {
    if (!IsIndexDepth(depth))
        return -1;
    const BYTE* p = PixelAddress(x, y);
    if (!p)
        return -1;
    if (depth == 8)
        return *p;
    const int mask = (1 << depth) - 1;
    return (*p >> IndexShift(x, depth)) & mask;
}

int CImageImpl::SetIndex(int x, int y, int index) {
    if (!IsIndexDepth(depth))
        return 0;
    BYTE* p = PixelAddress(x, y);
    if (!p)
        return 0;
    if (depth == 8) {
        *p = static_cast<BYTE>(index);
        return 1;
    }
    const int shift = IndexShift(x, depth);
    const int mask = ((1 << depth) - 1) << shift;
    *p = static_cast<BYTE>((*p & ~mask) | ((index << shift) & mask));
    return 1;
}

// Pictures of 8 bits or fewer hold palette indices; deeper ones hold colours directly, even when
// their file gave them an (optional) palette.
int CImageImpl::GetColor(int x, int y, BYTE* r, BYTE* g, BYTE* b) {
    if (!Inside(x, y))
        return 0;
    if (depth <= 8) {
        if (!imagePalette)
            return 0;
        return imagePalette->GetEntry(GetIndex(x, y), r, g, b);
    }
    if (!HasByteColors(lpbi, depth))
        return 0;
    const BYTE* p = PixelAddress(x, y);
    if (!p)
        return 0;
    *b = p[0];
    *g = p[1];
    *r = p[2];
    return 1;
}

int CImageImpl::SetColor(int x, int y, BYTE r, BYTE g, BYTE b) {
    if (!Inside(x, y))
        return 0;
    if (depth <= 8) {
        if (!(colorType & COLOR_MASK_PALETTE) || !imagePalette)
            return 0;
        return SetIndex(x, y, static_cast<int>(imagePalette->NearestIndex(r, g, b)));
    }
    if (!HasByteColors(lpbi, depth))
        return 0;
    BYTE* p = PixelAddress(x, y);
    if (!p)
        return 0;
    p[0] = b;
    p[1] = g;
    p[2] = r;
    return 1;
}

int CImageImpl::ReadFile(const CString& name, const PictureRead& read) {
    orientation = 1;
    return Read(name, read);
}

int CImageImpl::Read(const CString& /*name*/, const PictureRead& /*read*/) {
    return 0;
}

int CImageImpl::SaveFile(const CString& /*name*/) {
    return 0;
}

int CImageImpl::SetPalette(int count, const BYTE* red, const BYTE* green, const BYTE* blue) {
    ReleasePalette();
    imagePalette = new CImagePalette;
    if (!green)
        green = red;
    if (!blue)
        blue = green;
    imagePalette->CreateFromArrays(count, red, green, blue);
    colorType |= COLOR_TYPE_PALETTE;
    return FillDibColorTable(lpbi, *imagePalette, 1);
}

int CImageImpl::SetPaletteRGB(int count, const BYTE* rgb) {
    if (count < 0 || count > kMaxPaletteEntries)
        return 0;
    if (imagePalette) {
        AfxMessageBox("CImageImpl::imagePalette already exists!", MB_OK);
        ReleasePalette();
    }
    imagePalette = new CImagePalette;
    BYTE red[kMaxPaletteEntries], green[kMaxPaletteEntries], blue[kMaxPaletteEntries];
    for (int i = 0; i < count; ++i) {
        red[i] = rgb[3 * i];
        green[i] = rgb[3 * i + 1];
        blue[i] = rgb[3 * i + 2];
    }
    imagePalette->CreateFromArrays(count, red, green, blue);
    colorType |= COLOR_TYPE_PALETTE;
    return FillDibColorTable(lpbi, *imagePalette, 1);
}

int CImageImpl::AttachPalette(CImagePalette* palette) {
    if (!palette)
        return 0;
    if (imagePalette != palette)
        ReleasePalette();
    imagePalette = palette;
    colorType |= COLOR_TYPE_PALETTE;
    return FillDibColorTable(lpbi, *imagePalette, 1);
}

int CImageImpl::SetGrayPalette(int levels) {
    levels = std::clamp(levels, 0, kMaxPaletteEntries);
    BYTE ramp[kMaxPaletteEntries];
    for (int i = 0; i < levels; ++i)
        ramp[i] = static_cast<BYTE>(kMaxPaletteEntries * i / levels);
    return SetPalette(levels, ramp, nullptr, nullptr);
}

// ---- Drawing ----
// A picture is drawn onto a device context: its block goes to the DIB calls as it is, with the
// colour table in index form, so the colours come from the palette selected into the context.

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

// The transparent path leaves the background showing where the transparent index is.
bool CImageImpl::PaintsWholeRect() const {
    return lpbi && transparentIndex == -1 && DIBitsCoverDestination(*lpbi);
}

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
    // Only the rows of an indexed picture hold indices to be transparent; any other picture
    // draws opaque.
    if (transparentIndex == -1 || !IsIndexDepth(depth) || IsRunLength(lpbi->biCompression)) {
        stretch(SRCCOPY);
        return 1;
    }

    // Transparent index: as if a mask (the entry nearest white where transparent, nearest black
    // elsewhere) were ANDed in and the picture, with its transparent pixels nearest black, ORed
    // over it; one pass, and the picture's pixels stay untouched.
    const BYTE indexMask = static_cast<BYTE>((1 << depth) - 1);
    const BYTE black = static_cast<BYTE>(NearestIndexOrInvalid(imagePalette, 0, 0, 0) & indexMask);
    const BYTE white =
        static_cast<BYTE>(NearestIndexOrInvalid(imagePalette, 255, 255, 255) & indexMask);
    BYTE andIndex[256];
    BYTE orIndex[256];
    for (int i = 0; i < 256; ++i) {
        const bool clear = i == transparentIndex;
        andIndex[i] = clear ? white : black;
        orIndex[i] = clear ? black : static_cast<BYTE>(i);
    }
    StretchDIBitsMasked(hdc, xDest, yDest, destWidth, destHeight, xSrc, ySrc, srcWidth, srcHeight,
                        bits, Info(lpbi), DIB_PAL_COLORS, andIndex, orIndex);
    return 1;
}
