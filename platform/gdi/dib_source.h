// A DIB as the rasterizer reads it: the header checked once, the colour table turned into
// surface colours once, and row fetchers that turn source pixels into 0xFFRRGGBB words.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/win_types.h"
#include "platform/gdi/dib_types.h"

// The largest uncompressed pixel area (stride × rows) a drawing call accepts. No block that the
// program allocates comes near it; a header that claims more describes memory that cannot exist.
inline constexpr std::uint64_t kMaxDibPixelBytes = std::uint64_t{1} << 32;

enum class DibKind {
    Indexed,   // 1, 2, 4 or 8 bits a pixel through the colour table
    Bgr24,     // blue, green, red bytes
    Bgrx32,    // blue, green, red, ignored byte
    Masked16,  // 16-bit words with channel masks (5-5-5 for BI_RGB)
    Masked32,  // 32-bit words with channel masks other than 8-8-8
    Rle8,
    Rle4,
};

// One colour channel of a masked format: (pixel & mask) >> shift is a value of `bits` bits.
struct DibChannel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
};

struct DibSource {
    DibKind kind = DibKind::Indexed;
    int depth = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;  // always positive; topDown says which way the rows run
    bool topDown = false;
    std::uint64_t stride = 0;  // bytes a row (uncompressed kinds)
    const std::uint8_t* bits = nullptr;
    std::uint64_t rleBytes = 0;   // RLE kinds: biSizeImage, the bound of every read
    DibChannel channels[3];       // red, green, blue of the masked kinds
    std::uint32_t lut[256] = {};  // indexed and RLE kinds: surface colour of each index
};

// Checks the header and fills `source`. colorUse is DIB_RGB_COLORS or DIB_PAL_COLORS; the
// latter maps each 16-bit table word through `palette` (the caller passes the stock default
// palette when none is selected). Table entries past biClrUsed, and words naming no palette
// entry, are black. Returns false for a header this rasterizer does not draw: width <= 0,
// height 0, an unknown depth, compression or colour use, a compression that does not fit the
// depth, a top-down RLE bitmap, or a header size outside 40..124.
//
// What the caller guarantees: `info` holds biSize header bytes followed by the colour table
// (min(entry count, 256) entries of 4 bytes, or of 2 bytes for DIB_PAL_COLORS; for BI_BITFIELDS
// the three masks at byte 40); `bits` holds stride × rows bytes for uncompressed bitmaps and
// biSizeImage bytes for RLE ones. Nothing here reads beyond those.
bool DescribeDib(const BITMAPINFO* info, const void* bits, UINT colorUse, HPALETTE palette,
                 DibSource* source);

// Fills out[i] with the colour of the pixel at column cols[i] of `row`, for i < n.
// Uncompressed kinds only; the caller keeps every column below the bitmap's width.
void FetchDibPixels(const DibSource& source, const std::uint8_t* row, const std::uint32_t* cols,
                    std::size_t n, std::uint32_t* out);
// The same for the consecutive columns first, first + 1, ..., first + n - 1.
void FetchDibRun(const DibSource& source, const std::uint8_t* row, std::uint32_t first,
                 std::size_t n, std::uint32_t* out);
