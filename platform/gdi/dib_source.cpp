/*
 * Turns a BITMAPINFO header into a DibSource (kind, dimensions, stride, channel masks and a
 * 256-entry colour lookup table), then converts bitmap row bytes into opaque 0xFFRRGGBB surface
 * words. DescribeDib must succeed before FetchDibPixels or FetchDibRun use the description. Both
 * dispatch on kind and depth to a fetcher templated on how the destination columns are given:
 * listed one by one, or consecutive from a first column. Run-length kinds are not fetched here.
 */
#include "platform/gdi/dib_source.h"

#include <bit>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The 24- and 32-bit fetchers copy bytes straight into a word and rely on blue landing in the low
// byte.
static_assert(std::endian::native == std::endian::little, "pixel words are read little-endian");

#include "platform/gdi/gdi_objects.h"

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr DWORD kLargestHeaderSize = 124;  // the longest bitmap header layout

// Every surface pixel carries a full alpha byte.
std::uint32_t SurfaceColor(BYTE r, BYTE g, BYTE b) {
    return kOpaque | (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
}

std::uint32_t ReadLe32(const BYTE* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
}

// Widens a channel value of `bits` bits (at most 8) to 8 bits by repeating its bit pattern,
// so that the largest value becomes 255.
BYTE WidenTo8(std::uint32_t value, int bits) {
    // For a 5-bit value of 31: 31 << 3 = 248, then 248 | (248 >> 5) = 255; a value of 0 stays 0.
    std::uint32_t r = value << (8 - bits);
    for (int filled = bits; filled < 8; filled += bits)
        r |= r >> bits;
    return static_cast<BYTE>(r);
}

DibChannel MakeChannel(std::uint32_t mask) {
    DibChannel c;
    c.mask = mask;
    if (mask == 0)
        return c;
    // bits runs from the lowest to the highest set bit, so gaps inside a mask are counted: 0x03E0
    // gives shift 5 and bits 5.
    c.shift = std::countr_zero(mask);
    c.bits = std::bit_width(mask >> c.shift);
    return c;
}

BYTE ChannelValue(const DibChannel& c, std::uint32_t pixel) {
    if (c.bits == 0)
        return 0;
    const std::uint32_t v = (pixel & c.mask) >> c.shift;
    // Channels wider than 8 bits keep their top 8 (a 10-bit 1023 becomes 1023 >> 2 = 255);
    // narrower ones are widened.
    return c.bits >= 8 ? static_cast<BYTE>(v >> (c.bits - 8)) : WidenTo8(v, c.bits);
}

bool ChooseKind(const BITMAPINFOHEADER& h, bool topDown, DibSource* s) {
    switch (h.biCompression) {
        case BI_RGB:
            if (s->depth <= 8) {
                s->kind = DibKind::Indexed;
            } else if (s->depth == 16) {
                // BI_RGB at 16 bits uses fixed 5-5-5 masks, leaving the top bit unused.
                s->kind = DibKind::Masked16;
                s->channels[0] = MakeChannel(0x7C00);
                s->channels[1] = MakeChannel(0x03E0);
                s->channels[2] = MakeChannel(0x001F);
            } else {
                s->kind = s->depth == 24 ? DibKind::Bgr24 : DibKind::Bgrx32;
            }
            return true;
        case BI_RLE8:
            s->kind = DibKind::Rle8;
            // Run-length codes are accepted only at their matching depth and for bottom-up rows;
            // the kind is set even on refusal, but DescribeDib then fails.
            return s->depth == 8 && !topDown;
        case BI_RLE4:
            s->kind = DibKind::Rle4;
            return s->depth == 4 && !topDown;
        case BI_BITFIELDS: {
            if (s->depth != 16 && s->depth != 32)
                return false;
            // The three masks are read from the 12 bytes right after the 40-byte header, where
            // both the plain and the longer header layouts keep them.
            const BYTE* masks = reinterpret_cast<const BYTE*>(&h) + sizeof(BITMAPINFOHEADER);
            for (int i = 0; i < 3; ++i)
                s->channels[i] = MakeChannel(ReadLe32(masks + 4 * i));
            // 32-bit masks matching the BGRX byte order take the plain 32-bit fetch instead of
            // per-channel shifts.
            const bool plain = s->channels[0].mask == 0xFF0000 && s->channels[1].mask == 0xFF00 &&
                               s->channels[2].mask == 0xFF;
            s->kind =
                s->depth == 16 ? DibKind::Masked16 : (plain ? DibKind::Bgrx32 : DibKind::Masked32);
            return true;
        }
        default:
            return false;
    }
}

void FillColorTable(const BITMAPINFOHEADER& h, UINT colorUse, HPALETTE palette, DibSource* s) {
    const std::uint32_t capacity = std::uint32_t{1} << s->depth;
    // A biClrUsed of 0, or above what the depth can index, means the full 2^depth entries: 2 at 1
    // bit, 256 at 8.
    const std::uint32_t used = h.biClrUsed == 0 || h.biClrUsed > capacity ? capacity : h.biClrUsed;
    // The table starts biSize bytes after the header, which skips the fields of longer header
    // layouts.
    const BYTE* table = reinterpret_cast<const BYTE*>(&h) + h.biSize;
    for (std::uint32_t i = 0; i < used; ++i) {
        if (colorUse == DIB_RGB_COLORS) {
            const BYTE* q = table + 4 * i;  // blue, green, red, reserved
            s->lut[i] = SurfaceColor(q[2], q[1], q[0]);
        } else {
            // Any colorUse other than DIB_RGB_COLORS is DIB_PAL_COLORS here, as DescribeDib
            // refuses other values; each entry is a little-endian 16-bit palette index, and one
            // with no palette entry gives black.
            const std::uint32_t word = std::uint32_t{table[2 * i]} | (table[2 * i + 1] << 8);
            if (palette && word < palette->entries.size()) {
                const PALETTEENTRY& e = palette->entries[word];
                s->lut[i] = SurfaceColor(e.peRed, e.peGreen, e.peBlue);
            } else {
                s->lut[i] = kOpaque;
            }
        }
    }
    // Every index byte up to 255 finds an entry: a 4-bit picture with biClrUsed 3 maps indices 3
    // to 15 to opaque black.
    for (std::uint32_t i = used; i < 256; ++i)
        s->lut[i] = kOpaque;
}

// The columns of a destination span: listed one by one (stretched or mirrored spans) or
// consecutive (spans drawn 1:1, the common case, where the list would only cost loads).
struct ListedColumns {
    const std::uint32_t* cols;
    std::size_t operator()(std::size_t i) const { return cols[i]; }
};

struct ConsecutiveColumns {
    std::size_t first;
    std::size_t operator()(std::size_t i) const { return first + i; }
};

template <int Depth, class Columns>
void FetchPacked(const BYTE* row, Columns cols, std::size_t n, const std::uint32_t* lut,
                 std::uint32_t* out) {
    constexpr int kPerByte = 8 / Depth;
    constexpr unsigned kMask = (1u << Depth) - 1;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t c = cols(i);
        // The leftmost pixel sits in the high bits: at 4 bits, column 5 is byte 2 with shift (2 -
        // 1 - 1) × 4 = 0, the low nibble.
        const unsigned shift = (kPerByte - 1 - c % kPerByte) * Depth;
        out[i] = lut[(row[c / kPerByte] >> shift) & kMask];
    }
}

template <class Columns>
void Fetch8(const BYTE* row, Columns cols, std::size_t n, const std::uint32_t* lut,
            std::uint32_t* out) {
    for (std::size_t i = 0; i < n; ++i)
        out[i] = lut[row[cols(i)]];
}

// A pixel's three bytes with the byte after them as one little-endian word: blue, green and red
// land where the surface wants them. Pixels whose fourth byte would lie past the row are read
// byte by byte.
template <class Columns>
void Fetch24(const BYTE* row, std::uint64_t stride, Columns cols, std::size_t n,
             std::uint32_t* out) {
    // A 4-byte read at offset at stays in the row when at + 4 <= stride: with stride 12, pixels at
    // 0, 3 and 6 are read as words and the one at 9 byte by byte.
    const std::uint64_t wordSafe = stride >= 4 ? stride - 4 : 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t at = 3 * cols(i);
        const BYTE* p = row + at;
        if (at <= wordSafe) {
            std::uint32_t v;
            std::memcpy(&v, p, 4);
            // The fourth byte, the next pixel's blue or row padding, is overwritten by the opaque
            // alpha.
            out[i] = v | kOpaque;
        } else {
            out[i] = SurfaceColor(p[2], p[1], p[0]);
        }
    }
}

// Consecutive pixels: four at a time from 12 bytes, never reading past the span's last pixel.
void Fetch24Consecutive(const BYTE* row, std::uint64_t stride, ConsecutiveColumns cols,
                        std::size_t n, std::uint32_t* out) {
    const BYTE* p = row + 3 * cols.first;
    std::size_t i = 0;
#if defined(__SSE2__)
    // A load takes 16 bytes for the four pixels' 12: the span must hold 4 more bytes after them,
    // which a fifth pixel's 3 do not, so two more pixels must follow the four.
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(kOpaque));
    // With n = 6 the vector loop runs once, reading bytes 0 to 15 of the 18; with n = 5 it does
    // not run, and the scalar loop takes four pixels.
    for (; i + 6 <= n; i += 4, p += 12) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // Shifting by 3, 6 and 9 bytes puts pixels 1 to 3 at the start of a lane; each lane's top
        // byte holds the next pixel's first byte, which the OR with opaque replaces.
        const __m128i first = _mm_unpacklo_epi32(v, _mm_srli_si128(v, 3));
        const __m128i second = _mm_unpacklo_epi32(_mm_srli_si128(v, 6), _mm_srli_si128(v, 9));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_or_si128(_mm_unpacklo_epi64(first, second), opaque));
    }
#endif
    for (; i + 4 <= n; i += 4, p += 12) {
        std::uint32_t w[3];
        std::memcpy(w, p, 12);
        out[i] = w[0] | kOpaque;
        // Pixel 1 is the top byte of w[0] joined with the low bytes of w[1]; the byte shifted into
        // its top is replaced by the opaque alpha.
        out[i + 1] = (w[0] >> 24) | (w[1] << 8) | kOpaque;
        out[i + 2] = (w[1] >> 16) | (w[2] << 16) | kOpaque;
        out[i + 3] = (w[2] >> 8) | kOpaque;
    }
    // Leftover pixels, fewer than four or the two the vector loop leaves, go through Fetch24 from
    // column first + i.
    Fetch24(row, stride, ConsecutiveColumns{cols.first + i}, n - i, out + i);
}

template <class Columns>
void Fetch32(const BYTE* row, Columns cols, std::size_t n, std::uint32_t* out) {
    for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t v;
        std::memcpy(&v, row + 4 * cols(i), 4);
        out[i] = v | kOpaque;
    }
}

template <int Bytes, class Columns>
void FetchMasked(const DibSource& s, const BYTE* row, Columns cols, std::size_t n,
                 std::uint32_t* out) {
    for (std::size_t i = 0; i < n; ++i) {
        const BYTE* p = row + Bytes * cols(i);
        const std::uint32_t pixel =
            Bytes == 2 ? (std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8)) : ReadLe32(p);
        out[i] =
            SurfaceColor(ChannelValue(s.channels[0], pixel), ChannelValue(s.channels[1], pixel),
                          ChannelValue(s.channels[2], pixel));
    }
}

template <class Columns>
void Fetch(const DibSource& s, const std::uint8_t* row, Columns cols, std::size_t n,
           std::uint32_t* out) {
    switch (s.kind) {
        case DibKind::Indexed:
            switch (s.depth) {
                case 1:
                    return FetchPacked<1>(row, cols, n, s.lut, out);
                case 2:
                    return FetchPacked<2>(row, cols, n, s.lut, out);
                case 4:
                    return FetchPacked<4>(row, cols, n, s.lut, out);
                default:
                    return Fetch8(row, cols, n, s.lut, out);
            }
        case DibKind::Bgr24:
            // The branch must be compile-time: Fetch24Consecutive accepts only ConsecutiveColumns,
            // so listed columns could not instantiate it.
            if constexpr (std::is_same_v<Columns, ConsecutiveColumns>) {
                return Fetch24Consecutive(row, s.stride, cols, n, out);
            } else {
                return Fetch24(row, s.stride, cols, n, out);
            }
        case DibKind::Bgrx32:
            return Fetch32(row, cols, n, out);
        case DibKind::Masked16:
            return FetchMasked<2>(s, row, cols, n, out);
        case DibKind::Masked32:
            return FetchMasked<4>(s, row, cols, n, out);
        case DibKind::Rle8:
        // Run-length kinds are drawn by the RLE decoder; nothing is written to out.
        case DibKind::Rle4:
            return;
    }
}

}  // namespace

bool DescribeDib(const BITMAPINFO* info, const void* bits, UINT colorUse, HPALETTE palette,
                 DibSource* source) {
    if (!info || !bits || !source)
        return false;
    if (colorUse != DIB_RGB_COLORS && colorUse != DIB_PAL_COLORS)
        return false;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    // biSize bounds where the colour table starts, so it must lie between the plain header's size
    // and the longest layout's.
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > kLargestHeaderSize)
        return false;
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN)
        return false;
    DibSource& s = *source;
    s.depth = h.biBitCount;
    if (!IsDibDepth(s.depth))
        return false;
    s.width = h.biWidth;
    s.topDown = h.biHeight < 0;
    // A negative biHeight marks top-down rows; the height is kept as a magnitude, so -20 gives a
    // top-down bitmap of 20 rows.
    s.height = s.topDown ? -std::int64_t{h.biHeight} : h.biHeight;
    if (!ChooseKind(h, s.topDown, &s))
        return false;
    s.bits = static_cast<const std::uint8_t*>(bits);
    // Rows are padded to 4 bytes: width 3 at 24 bits gives (72 + 31) / 32 × 4 = 12, width 10 at 1
    // bit gives 4.
    s.stride = ((static_cast<std::uint64_t>(s.width) * s.depth + 31) / 32) * 4;
    // The run-length decoder takes this as the length of its codes.
    s.rleBytes = h.biSizeImage;
    // Only depths of 8 or fewer get a table, RLE kinds included; for deeper bitmaps lut is left as
    // it was.
    if (s.depth <= 8)
        FillColorTable(h, colorUse, palette, &s);
    return true;
}

void FetchDibPixels(const DibSource& source, const std::uint8_t* row, const std::uint32_t* cols,
                    std::size_t n, std::uint32_t* out) {
    Fetch(source, row, ListedColumns{cols}, n, out);
}

void FetchDibRun(const DibSource& source, const std::uint8_t* row, std::uint32_t first,
                 std::size_t n, std::uint32_t* out) {
    // Spans drawn 1:1 pass only their first column, so no per-pixel column list is read.
    Fetch(source, row, ConsecutiveColumns{first}, n, out);
}
