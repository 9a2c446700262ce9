#include "imagelib/image_impl.h"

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
    if (lpbi->biCompression == BI_RLE8 || lpbi->biCompression == BI_RLE4)
        return nullptr;
    const std::size_t column = static_cast<std::size_t>(x) * static_cast<std::size_t>(depth) / 8;
    return bits + static_cast<std::size_t>(y) * static_cast<std::size_t>(effWidth) + column;
}

namespace {

bool IsIndexDepth(int depth) {
    return depth == 1 || depth == 2 || depth == 4 || depth == 8;
}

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

int CImageImpl::ReadFile(const CString& /*name*/) {
    return 0;
}

int CImageImpl::SaveFile(const CString& /*name*/) {
    return 0;
}
