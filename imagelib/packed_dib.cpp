/*
 * Allocates and frees packed DIB blocks in movable global memory and computes their layout.
 * FitsPictureBounds checks depth and size before AllocDib computes any byte count. Every new block
 * reserves room for a full 256-entry table after the header whatever its depth. The block stays
 * locked from AllocDib until FreeDib, which recovers the handle from the pointer.
 */
#include "imagelib/packed_dib.h"

#include "platform/base/global_memory.h"

namespace {

// Room for a full 256-entry table is always reserved in a new block.
constexpr std::size_t kReservedTableBytes = 256 * sizeof(RGBQUAD);
// The header plus the reserved table, 40 + 1024 bytes with the usual header size.
constexpr std::int64_t kFixedBytes = sizeof(BITMAPINFOHEADER) + kReservedTableBytes;

// The 16 standard colours as (red, green, blue).
constexpr BYTE kStandardColors[16][3] = {
    {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128}, {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};

void FillStandardColors(RGBQUAD* table, DWORD entries) {
    // Only whole groups of 16 are written: 2 or 4 entries (depths 1 and 2) get none and stay zero,
    // and 256 entries repeat the 16 colours sixteen times.
    for (DWORD block = 0; block + 16 <= entries; block += 16) {
        for (int i = 0; i < 16; ++i) {
            const BYTE* c = kStandardColors[i];
            // The table lists red, green, blue, and RGBQUAD wants them reversed.
            table[block + i] = RGBQUAD{c[2], c[1], c[0], 0};
        }
    }
}

}  // namespace

DWORD DibColorCount(const BITMAPINFOHEADER* lpbi) {
    if (lpbi->biClrUsed != 0)
        return lpbi->biClrUsed;
    // With biClrUsed 0, depth 4 gives 16 entries and depth 24 gives none.
    return lpbi->biBitCount <= 8 ? DWORD{1} << lpbi->biBitCount : 0;
}

std::size_t DibPixelOffset(const BITMAPINFOHEADER* lpbi) {
    if (lpbi->biCompression == BI_BITFIELDS)
        return lpbi->biSize + 3 * sizeof(DWORD);
    return lpbi->biSize + std::size_t{4} * lpbi->biClrUsed;
}

bool FitsPictureBounds(int depth, std::int64_t width, std::int64_t height) {
    if (depth < 0 || depth > 32 || width < 0 || height < 0)
        return false;
    // Within the pixel bound, no product below overflows.
    if (width > kMaxPicturePixels || (height > 0 && width > kMaxPicturePixels / height))
        return false;
    // For example, depth 24 and width 1000 give a stride of (24000 + 31) / 32 × 4 = 3000 bytes,
    // and the rows times the height must fit beside kFixedBytes.
    return DibStride(depth, width) * height <=
           static_cast<std::int64_t>(kMaxGlobalBlockBytes) - kFixedBytes;
}

BITMAPINFOHEADER* AllocDib(int depth, int width, int height) {
    if (!FitsPictureBounds(depth, width, height))
        return nullptr;
    const std::int64_t rows = DibStride(depth, width) * height;

    // GHND is movable and zero-filled, so the pixels start at zero and the block must be locked
    // before use.
    HGLOBAL memory = GlobalAlloc(GHND, static_cast<SIZE_T>(kFixedBytes + rows));
    if (!memory)
        return nullptr;
    auto* lpbi = static_cast<BITMAPINFOHEADER*>(GlobalLock(memory));
    lpbi->biSize = sizeof(BITMAPINFOHEADER);
    lpbi->biWidth = width;
    lpbi->biHeight = height;
    lpbi->biPlanes = 1;
    lpbi->biBitCount = static_cast<WORD>(depth);
    lpbi->biCompression = BI_RGB;
    lpbi->biSizeImage = static_cast<DWORD>(rows);
    // A full 2^depth count places the rows right after the table through DibPixelOffset; deeper
    // blocks get 0 and their rows start inside the reserved table room.
    lpbi->biClrUsed = depth <= 8 ? DWORD{1} << depth : 0;
    FillStandardColors(reinterpret_cast<RGBQUAD*>(lpbi + 1), lpbi->biClrUsed);
    return lpbi;
}

void FreeDib(BITMAPINFOHEADER* lpbi) {
    if (!lpbi)
        return;
    // The handle is found from the pointer, so lpbi must be the start of a locked global block.
    HGLOBAL memory = GlobalHandle(lpbi);
    GlobalUnlock(memory);
    GlobalFree(memory);
}
