/*
 * Turns a bitmap header and its bits into a DibSource that says how to read the pixels, then
 * fetches rows of them as opaque 32-bit surface colours. DescribeDib checks the header, picks a
 * DibKind through ChooseKind, computes the padded stride and, for depths up to 8, fills the lookup
 * table from the colour table. FetchDibPixels then dispatches on that kind for each row. RLE kinds
 * fetch nothing here; their bits are decoded row by row elsewhere.
 */
#include "platform/dib_source.h"

#include <bit>
#include <cstring>

#include "platform/gdi_objects.h"

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr DWORD kLargestHeaderSize = 124;  // the longest bitmap header layout

// Surface pixels hold alpha in the top byte, always opaque here, then red, green and blue: r 0x12,
// g 0x34, b 0x56 give 0xFF123456.
std::uint32_t SurfaceColour(BYTE r, BYTE g, BYTE b) {
    return kOpaque | (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
}

std::uint32_t ReadLe32(const BYTE* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
}

// Widens a channel value of `bits` bits (at most 8) to 8 bits by repeating its bit pattern,
// so that the largest value becomes 255.
BYTE WidenTo8(std::uint32_t value, int bits) {
    // Example: a 5-bit 31 becomes 31 << 3 = 248, then 248 | 248 >> 5 = 255; a 5-bit 16 becomes 128
    // | 4 = 132.
    std::uint32_t r = value << (8 - bits);
    for (int filled = bits; filled < 8; filled += bits) r |= r >> bits;
    return static_cast<BYTE>(r);
}

DibChannel MakeChannel(std::uint32_t mask) {
    DibChannel c;
    c.mask = mask;
    if (mask == 0) return c;
    // Example: mask 0x03E0 gives shift 5, and bit_width of 0x1F gives 5 bits.
    c.shift = std::countr_zero(mask);
    c.bits = std::bit_width(mask >> c.shift);
    return c;
}

BYTE ChannelValue(const DibChannel& c, std::uint32_t pixel) {
    if (c.bits == 0) return 0;
    const std::uint32_t v = (pixel & c.mask) >> c.shift;
    // Channels wider than 8 bits keep their top 8 bits, so a 10-bit 1023 becomes 255. Narrower
    // ones are widened, and an empty mask reads as 0.
    return c.bits >= 8 ? static_cast<BYTE>(v >> (c.bits - 8)) : WidenTo8(v, c.bits);
}

bool DepthIsKnown(int depth) {
    switch (depth) {
        case 1: case 2: case 4: case 8: case 16: case 24: case 32: return true;
        default: return false;
    }
}

// Sets the kind from the compression, and the channel masks where pixels are masked; false refuses
// the header. RLE is accepted only bottom-up and only at its own depth.
bool ChooseKind(const BITMAPINFOHEADER& h, bool topDown, DibSource* s) {
    switch (h.biCompression) {
        case BI_RGB:
            if (s->depth <= 8) {
                s->kind = DibKind::Indexed;
            } else if (s->depth == 16) {
                s->kind = DibKind::Masked16;
                // Uncompressed 16-bit pixels use five bits per channel with red highest.
                s->channels[0] = MakeChannel(0x7C00);
                s->channels[1] = MakeChannel(0x03E0);
                s->channels[2] = MakeChannel(0x001F);
            } else {
                s->kind = s->depth == 24 ? DibKind::Bgr24 : DibKind::Bgrx32;
            }
            return true;
        case BI_RLE8:
            s->kind = DibKind::Rle8;
            return s->depth == 8 && !topDown;
        case BI_RLE4:
            s->kind = DibKind::Rle4;
            return s->depth == 4 && !topDown;
        case BI_BITFIELDS: {
            if (s->depth != 16 && s->depth != 32) return false;
            // The three masks follow the fixed 40-byte header part directly, read in the order
            // red, green, blue.
            const BYTE* masks = reinterpret_cast<const BYTE*>(&h) + sizeof(BITMAPINFOHEADER);
            for (int i = 0; i < 3; ++i) s->channels[i] = MakeChannel(ReadLe32(masks + 4 * i));
            // 32-bit masks matching the plain byte layout take the Bgrx32 byte-reading path
            // instead of per-channel masking.
            const bool plain = s->channels[0].mask == 0xFF0000 && s->channels[1].mask == 0xFF00 &&
                               s->channels[2].mask == 0xFF;
            s->kind = s->depth == 16 ? DibKind::Masked16
                                     : (plain ? DibKind::Bgrx32 : DibKind::Masked32);
            return true;
        }
        default:
            return false;
    }
}

void FillColourTable(const BITMAPINFOHEADER& h, UINT colorUse, HPALETTE palette, DibSource* s) {
    // The depth is at most 8 here, so capacity is at most 256. A biClrUsed of 0 or beyond capacity
    // means the full table: depth 4 with biClrUsed 20 reads 16 entries.
    const std::uint32_t capacity = std::uint32_t{1} << s->depth;
    const std::uint32_t used =
        h.biClrUsed == 0 || h.biClrUsed > capacity ? capacity : h.biClrUsed;
    // The colour table starts right after the header, whose length is biSize, so longer header
    // layouts move it.
    const BYTE* table = reinterpret_cast<const BYTE*>(&h) + h.biSize;
    for (std::uint32_t i = 0; i < used; ++i) {
        if (colorUse == DIB_RGB_COLORS) {
            const BYTE* q = table + 4 * i;  // blue, green, red, reserved
            s->lut[i] = SurfaceColour(q[2], q[1], q[0]);
        } else {
            // DIB_PAL_COLORS entries are 16-bit little-endian indices into the palette; an index
            // outside it gives opaque black.
            const std::uint32_t word = std::uint32_t{table[2 * i]} | (table[2 * i + 1] << 8);
            if (palette && word < palette->entries.size()) {
                const PALETTEENTRY& e = palette->entries[word];
                s->lut[i] = SurfaceColour(e.peRed, e.peGreen, e.peBlue);
            } else {
                s->lut[i] = kOpaque;
            }
        }
    }
    // Entries past the table are opaque black, so any index a pixel holds reads a defined colour.
    for (std::uint32_t i = used; i < 256; ++i) s->lut[i] = kOpaque;
}

template <int Depth>
void FetchPacked(const BYTE* row, const std::uint32_t* cols, std::size_t n,
                 const std::uint32_t* lut, std::uint32_t* out) {
    // Pixels are packed from the high bits down. At depth 4, column 2 is the high nibble of byte 1
    // (shift 4) and column 3 its low nibble (shift 0). Here cols are column numbers, not byte
    // offsets.
    constexpr int kPerByte = 8 / Depth;
    constexpr unsigned kMask = (1u << Depth) - 1;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t c = cols[i];
        const unsigned shift = (kPerByte - 1 - c % kPerByte) * Depth;
        out[i] = lut[(row[c / kPerByte] >> shift) & kMask];
    }
}

void Fetch8(const BYTE* row, const std::uint32_t* cols, std::size_t n, const std::uint32_t* lut,
            std::uint32_t* out) {
    for (std::size_t i = 0; i < n; ++i) out[i] = lut[row[cols[i]]];
}

// From depth 8 up, cols hold each pixel's byte offset, already scaled by DibBytesPerPixel by the
// caller; the bytes are blue, green, red.
void Fetch24(const BYTE* row, const std::uint32_t* cols, std::size_t n, std::uint32_t* out) {
    for (std::size_t i = 0; i < n; ++i) {
        const BYTE* p = row + cols[i];
        out[i] = SurfaceColour(p[2], p[1], p[0]);
    }
}

void Fetch32(const BYTE* row, const std::uint32_t* cols, std::size_t n, std::uint32_t* out) {
    for (std::size_t i = 0; i < n; ++i) {
        const BYTE* p = row + cols[i];
        out[i] = SurfaceColour(p[2], p[1], p[0]);
    }
}

template <int Bytes>
void FetchMasked(const DibSource& s, const BYTE* row, const std::uint32_t* cols, std::size_t n,
                 std::uint32_t* out) {
    for (std::size_t i = 0; i < n; ++i) {
        const BYTE* p = row + cols[i];
        const std::uint32_t pixel =
            Bytes == 2 ? (std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8)) : ReadLe32(p);
        out[i] = SurfaceColour(ChannelValue(s.channels[0], pixel),
                               ChannelValue(s.channels[1], pixel),
                               ChannelValue(s.channels[2], pixel));
    }
}

}  // namespace

bool DescribeDib(const BITMAPINFO* info, const void* bits, UINT colorUse, HPALETTE palette,
                 DibSource* source) {
    // A negative height is not refused; it marks a top-down bitmap.
    if (!info || !bits || !source) return false;
    if (colorUse != DIB_RGB_COLORS && colorUse != DIB_PAL_COLORS) return false;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > kLargestHeaderSize) return false;
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN) return false;
    DibSource& s = *source;
    s.depth = h.biBitCount;
    if (!DepthIsKnown(s.depth)) return false;
    s.width = h.biWidth;
    s.topDown = h.biHeight < 0;
    s.height = s.topDown ? -std::int64_t{h.biHeight} : h.biHeight;
    if (!ChooseKind(h, s.topDown, &s)) return false;
    s.bits = static_cast<const std::uint8_t*>(bits);
    // Rows are padded to 4 bytes: width 3 at 24 bits gives (72 + 31) / 32 × 4 = 12 bytes.
    s.stride = ((static_cast<std::uint64_t>(s.width) * s.depth + 31) / 32) * 4;
    // biSizeImage is kept as the compressed length handed to the RLE decoder.
    s.rleBytes = h.biSizeImage;
    if (s.depth <= 8) FillColourTable(h, colorUse, palette, &s);
    return true;
}

int DibBytesPerPixel(const DibSource& source) {
    // Returns 0 for packed depths, so their column numbers stay unscaled.
    return source.depth >= 8 ? source.depth / 8 : 0;
}

void FetchDibPixels(const DibSource& s, const std::uint8_t* row, const std::uint32_t* cols,
                    std::size_t n, std::uint32_t* out) {
    switch (s.kind) {
        case DibKind::Indexed:
            switch (s.depth) {
                case 1: return FetchPacked<1>(row, cols, n, s.lut, out);
                case 2: return FetchPacked<2>(row, cols, n, s.lut, out);
                case 4: return FetchPacked<4>(row, cols, n, s.lut, out);
                // The Indexed kind only comes from depths 1 to 8, so the default case is depth 8.
                default: return Fetch8(row, cols, n, s.lut, out);
            }
        case DibKind::Bgr24: return Fetch24(row, cols, n, out);
        case DibKind::Bgrx32: return Fetch32(row, cols, n, out);
        case DibKind::Masked16: return FetchMasked<2>(s, row, cols, n, out);
        case DibKind::Masked32: return FetchMasked<4>(s, row, cols, n, out);
        // RLE bits cannot be read by column; these kinds leave out untouched.
        case DibKind::Rle8:
        case DibKind::Rle4: return;
    }
}
