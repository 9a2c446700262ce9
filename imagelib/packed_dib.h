// The layout of a packed DIB: one block holding a BITMAPINFOHEADER, the colour table (or the
// three colour masks of a BI_BITFIELDS block) and the pixel rows, bottom-up.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gdi/dib_types.h"

// The most pixels a picture may have; together with the global-memory bound this keeps every
// size derived from a picture (rows, one-byte-a-pixel copies, int coordinates) far from overflow.
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t{1} << 28;

// Bytes per row: the pixel bits rounded up to whole 32-bit words. Computed in 64 bits so that no
// width and depth overflow it; the caller bounds the result.
constexpr std::int64_t DibStride(std::int64_t depth, std::int64_t width) {
    return (depth * width + 31) / 32 * 4;
}

// Whether a picture of this depth (0 to 32) and size fits the bounds every block keeps to: at
// most kMaxPicturePixels pixels, and its rows beside a header and a full colour table within the
// global-memory bound. Negative sizes do not fit.
bool FitsPictureBounds(int depth, std::int64_t width, std::int64_t height);

// The depths whose pixels are indices into a colour table.
inline bool IsIndexDepth(int depth) {
    return depth == 1 || depth == 2 || depth == 4 || depth == 8;
}

// Whether a block's rows are run-length codes rather than plain rows.
inline bool IsRunLength(DWORD compression) {
    return compression == BI_RLE8 || compression == BI_RLE4;
}

// Colour entries of a block: biClrUsed, or 2^biBitCount when that is 0 and the depth is 8 or less.
DWORD DibColorCount(const BITMAPINFOHEADER* lpbi);

// Offset of the pixel rows from the start of the block: biSize + 12 for BI_BITFIELDS (the masks),
// else biSize + 4 × biClrUsed.
std::size_t DibPixelOffset(const BITMAPINFOHEADER* lpbi);

// Allocates, locks and fills a new zero-filled block for depth, width and height with the standard
// colours in its table. Null when the allocation fails, the depth is above 32 or the picture does
// not fit the bounds (FitsPictureBounds).
BITMAPINFOHEADER* AllocDib(int depth, int width, int height);

// Unlocks and frees a block that AllocDib or a reader returned; null is allowed.
void FreeDib(BITMAPINFOHEADER* lpbi);
