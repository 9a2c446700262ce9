// Nearest-pixel blits of DIBs onto a device context's surface; dib_draw.h gives the rules.
// Destination pixel t of a span of dn pixels takes source pixel floor((2t + 1) × sn / (2 dn)),
// the one under its centre, so 1:1 is exact and integer factors repeat or drop pixels evenly.
// Work and memory follow the clipped destination, never the bitmap's claimed size.
#include "platform/gdi/dib_draw.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi/dc.h"
#include "platform/gdi/dib_rle.h"
#include "platform/gdi/dib_source.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_objects.h"

namespace {

// One axis of a blit after clipping: destination pixel destStart + i takes source coordinate
// map[i] (a column, or a memory row). The map is monotonic: non-decreasing when ascending.
struct AxisMap {
    std::int64_t destStart = 0;
    std::vector<std::uint32_t> map;
    bool ascending = true;
};

struct AxisRequest {
    std::int64_t dest = 0;
    std::int64_t destSize = 0;
    std::int64_t src = 0;
    std::int64_t srcSize = 0;
    std::int64_t limit = 0;    // the surface covers [0, limit)
    std::int64_t validLo = 0;  // the source covers [validLo, validHi)
    std::int64_t validHi = 0;
    bool flip = false;  // the source runs against the destination (bottom-up rows)
};

// False when nothing of the axis is left to draw.
bool BuildAxis(const AxisRequest& r, AxisMap* axis) {
    if (r.destSize == 0 || r.srcSize == 0)
        return false;
    const std::int64_t d0 = r.destSize > 0 ? r.dest : r.dest + r.destSize;
    const std::int64_t s0 = r.srcSize > 0 ? r.src : r.src + r.srcSize;
    // Unequal sizes come from int arguments (at most 2^31 in magnitude), so (2t + 1) × sn stays
    // below 2^63; equal sizes (every SetDIBitsToDevice) map one to one.
    const std::uint64_t dn = static_cast<std::uint64_t>(r.destSize > 0 ? r.destSize : -r.destSize);
    const std::uint64_t sn = static_cast<std::uint64_t>(r.srcSize > 0 ? r.srcSize : -r.srcSize);
    const bool reverse = ((r.destSize < 0) != (r.srcSize < 0)) != r.flip;
    std::int64_t a = std::max<std::int64_t>(d0, 0);
    std::int64_t b = std::min<std::int64_t>(d0 + static_cast<std::int64_t>(dn), r.limit);
    if (a >= b)
        return false;
    auto sourceAt = [&](std::int64_t x) {
        const std::uint64_t t = static_cast<std::uint64_t>(x - d0);
        std::uint64_t k = dn == sn ? t : ((2 * t + 1) * sn) / (2 * dn);
        if (reverse)
            k = sn - 1 - k;
        return s0 + static_cast<std::int64_t>(k);
    };
    auto valid = [&](std::int64_t v) { return v >= r.validLo && v < r.validHi; };
    while (a < b && !valid(sourceAt(a)))
        ++a;
    while (a < b && !valid(sourceAt(b - 1)))
        --b;
    if (a >= b)
        return false;
    axis->destStart = a;
    axis->ascending = !reverse;
    axis->map.resize(static_cast<std::size_t>(b - a));
    for (std::int64_t x = a; x < b; ++x) {
        axis->map[static_cast<std::size_t>(x - a)] = static_cast<std::uint32_t>(sourceAt(x));
    }
    return true;
}

// Indices [first, last) of the map entries that lie in [lo, hi).
std::pair<std::size_t, std::size_t> EntriesWithin(const AxisMap& axis, std::int64_t lo,
                                                  std::int64_t hi) {
    const auto& m = axis.map;
    if (lo >= hi)
        return {0, 0};
    if (axis.ascending) {
        auto first = std::lower_bound(m.begin(), m.end(), lo,
                                      [](std::uint32_t v, std::int64_t k) { return v < k; });
        auto last = std::lower_bound(first, m.end(), hi,
                                     [](std::uint32_t v, std::int64_t k) { return v < k; });
        return {static_cast<std::size_t>(first - m.begin()),
                static_cast<std::size_t>(last - m.begin())};
    }
    auto first = std::lower_bound(m.begin(), m.end(), hi,
                                  [](std::uint32_t v, std::int64_t k) { return v >= k; });
    auto last = std::lower_bound(first, m.end(), lo,
                                 [](std::uint32_t v, std::int64_t k) { return v >= k; });
    return {static_cast<std::size_t>(first - m.begin()),
            static_cast<std::size_t>(last - m.begin())};
}

void Combine(std::uint32_t* dst, const std::uint32_t* src, std::size_t n, DWORD rop) {
    if (rop == SRCCOPY) {
        std::memcpy(dst, src, n * sizeof(std::uint32_t));
    } else if (rop == SRCAND) {
        for (std::size_t i = 0; i < n; ++i)
            dst[i] &= src[i];
    } else {
        for (std::size_t i = 0; i < n; ++i)
            dst[i] |= src[i];
    }
}

void CombineOne(std::uint32_t* dst, std::uint32_t src, DWORD rop) {
    if (rop == SRCCOPY) {
        *dst = src;
    } else if (rop == SRCAND) {
        *dst &= src;
    } else {
        *dst |= src;
    }
}

// The colours an index-masked draw combines with: destination d under a pixel of index i becomes
// (d & andColors[i]) | orColors[i].
struct IndexMask {
    std::uint32_t andColors[256];
    std::uint32_t orColors[256];
};

// Indices straight from the picture's bytes, or as fetched into a line of 32-bit words.
template <typename Index>
void CombineMasked(std::uint32_t* dst, const Index* indices, std::size_t n, const IndexMask& mask) {
    for (std::size_t i = 0; i < n; ++i) {
        const Index index = indices[i];
        dst[i] = (dst[i] & mask.andColors[index]) | mask.orColors[index];
    }
}

struct Blit {
    Surface* surface = nullptr;
    const DibSource* source = nullptr;  // with an index mask, its table maps each index to itself
    AxisMap cols;
    AxisMap rows;
    std::int64_t firstRow = 0;  // memory row that source->bits starts with
    DWORD rop = SRCCOPY;
    const IndexMask* mask = nullptr;
};

std::uint32_t* SurfaceSpan(const Blit& blit, std::size_t j) {
    const int y = static_cast<int>(blit.rows.destStart + static_cast<std::int64_t>(j));
    return blit.surface->Row(y) + blit.cols.destStart;
}

// True when the map runs through consecutive source coordinates, as every 1:1 span does.
bool IsConsecutive(const AxisMap& axis) {
    const auto& m = axis.map;
    return axis.ascending && m.back() - m.front() == m.size() - 1;
}

void DrawUncompressed(const Blit& blit) {
    const DibSource& s = *blit.source;
    const std::size_t n = blit.cols.map.size();
    const bool consecutive = IsConsecutive(blit.cols);
    auto fetch = [&](const std::uint8_t* row, std::uint32_t* out) {
        if (consecutive) {
            FetchDibRun(s, row, blit.cols.map.front(), n, out);
        } else {
            FetchDibPixels(s, row, blit.cols.map.data(), n, out);
        }
    };
    const bool copies = blit.rop == SRCCOPY && !blit.mask;
    // A masked 1:1 span of bytes needs no fetch: the bytes are the indices.
    const bool byteIndices = blit.mask && s.depth == 8 && consecutive;
    std::vector<std::uint32_t> line(copies || byteIndices ? 0 : n);
    std::int64_t previousRow = -1;
    const std::uint32_t* previousSpan = nullptr;
    for (std::size_t j = 0; j < blit.rows.map.size(); ++j) {
        const std::int64_t memRow = blit.rows.map[j];
        std::uint32_t* dst = SurfaceSpan(blit, j);
        const std::uint8_t* row =
            s.bits + static_cast<std::uint64_t>(memRow - blit.firstRow) * s.stride;
        if (copies) {
            // Rows repeated by a vertical stretch are copied from the one above.
            if (memRow == previousRow) {
                std::memcpy(dst, previousSpan, n * sizeof(std::uint32_t));
            } else {
                fetch(row, dst);
            }
        } else if (byteIndices) {
            CombineMasked(dst, row + blit.cols.map.front(), n, *blit.mask);
        } else {
            if (memRow != previousRow)
                fetch(row, line.data());
            if (blit.mask) {
                CombineMasked(dst, line.data(), n, *blit.mask);
            } else {
                Combine(dst, line.data(), n, blit.rop);
            }
        }
        previousRow = memRow;
        previousSpan = dst;
    }
}

// Collects the pixels of one RLE row on the destination columns, then puts them on every
// destination row that shows it. Pixels the codes skip are not drawn.
class RleDrawer : public RleReceiver {
public:
    explicit RleDrawer(const Blit& blit)
        : blit_(blit), colours_(blit.cols.map.size()), set_(blit.cols.map.size()) {}

    void Span(const RleSpan& span) override {
        if (!RowShown(span.row))
            return;
        const auto [first, last] = EntriesWithin(blit_.cols, span.x, span.x + span.count);
        const std::uint32_t* lut = blit_.source->lut;
        for (std::size_t i = first; i < last; ++i) {
            colours_[i] = lut[span.IndexAt(blit_.cols.map[i] - span.x)];
            set_[i] = 1;
        }
        dirty_ = dirty_ || first < last;
    }

    void RowDone(std::int64_t row) override {
        if (!dirty_)
            return;
        const auto [first, last] = EntriesWithin(blit_.rows, row, row + 1);
        for (std::size_t j = first; j < last; ++j) {
            std::uint32_t* dst = SurfaceSpan(blit_, j);
            for (std::size_t i = 0; i < set_.size(); ++i) {
                if (set_[i])
                    CombineOne(dst + i, colours_[i], blit_.rop);
            }
        }
        std::fill(set_.begin(), set_.end(), 0);
        dirty_ = false;
    }

private:
    bool RowShown(std::int64_t row) {
        if (row != cachedRow_) {
            const auto [first, last] = EntriesWithin(blit_.rows, row, row + 1);
            cachedRow_ = row;
            cachedShown_ = first < last;
        }
        return cachedShown_;
    }

    const Blit& blit_;
    std::vector<std::uint32_t> colours_;
    std::vector<std::uint8_t> set_;
    bool dirty_ = false;
    std::int64_t cachedRow_ = -1;
    bool cachedShown_ = false;
};

void DrawRle(const Blit& blit) {
    const DibSource& s = *blit.source;
    const auto& m = blit.rows.map;
    const std::int64_t lastRow = std::max(m.front(), m.back());
    RleDrawer drawer(blit);
    DecodeRle(s.bits, s.rleBytes, s.kind == DibKind::Rle4, s.height, lastRow, drawer);
}

HPALETTE PaletteOf(const DeviceContext& dc) {
    if (dc.palette)
        return dc.palette;
    return static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
}

bool SurfaceUsable(const Surface* surface) {
    return surface && surface->width > 0 && surface->height > 0 &&
           surface->pixels.size() >=
               static_cast<std::size_t>(surface->width) * static_cast<std::size_t>(surface->height);
}

// Scan lines: `bits` holds memory rows [firstRow, firstRow + rowCount) of the bitmap.
struct DrawRequest {
    std::int64_t xDest, yDest, destWidth, destHeight;
    std::int64_t xSrc, ySrc, srcWidth, srcHeight;
    std::int64_t firstRow, rowCount;
    DWORD rop;
    const BYTE* andIndex = nullptr;  // both or neither: an index-masked draw
    const BYTE* orIndex = nullptr;
};

// More rows than any bitmap has: every row of it.
constexpr std::int64_t kAllRows = std::int64_t{1} << 32;

// Draws what the request leaves on the surface. Returns the number of the bitmap's rows that
// `bits` holds, or -1 when the request or the header is refused.
std::int64_t DrawDib(HDC hdc, const void* bits, const BITMAPINFO* info, UINT colorUse,
                     const DrawRequest& q) {
    if (!hdc || !SurfaceUsable(hdc->surface))
        return -1;
    if (q.rop != SRCCOPY && q.rop != SRCAND && q.rop != SRCPAINT)
        return -1;
    if (q.destWidth == 0 || q.destHeight == 0 || q.srcWidth == 0 || q.srcHeight == 0)
        return -1;
    DibSource source;
    if (!DescribeDib(info, bits, colorUse, PaletteOf(*hdc), &source))
        return -1;
    IndexMask mask;
    if (q.andIndex) {
        if (source.kind != DibKind::Indexed)
            return -1;
        // The fetch then yields each pixel's index, which picks its pair of colours.
        for (std::uint32_t i = 0; i < 256; ++i) {
            mask.andColors[i] = source.lut[q.andIndex[i]];
            mask.orColors[i] = source.lut[q.orIndex[i]];
        }
        for (std::uint32_t i = 0; i < 256; ++i)
            source.lut[i] = i;
    }
    const bool rle = source.kind == DibKind::Rle8 || source.kind == DibKind::Rle4;
    const std::int64_t bandLo = q.firstRow;
    const std::int64_t bandHi = std::min(q.firstRow + q.rowCount, source.height);
    if (bandLo >= bandHi)
        return -1;
    const auto bandBytes = source.stride * static_cast<std::uint64_t>(bandHi - bandLo);
    if (!rle && bandBytes > kMaxDibPixelBytes)
        return -1;

    Blit blit;
    blit.surface = hdc->surface;
    blit.source = &source;
    blit.firstRow = q.firstRow;
    blit.rop = q.rop;
    blit.mask = q.andIndex ? &mask : nullptr;
    const AxisRequest colRequest{q.xDest, q.destWidth,  q.xSrc, q.srcWidth, hdc->surface->width,
                                 0,       source.width, false};
    const AxisRequest rowRequest{q.yDest,     q.destHeight,         q.ySrc,
                                 q.srcHeight, hdc->surface->height, bandLo,
                                 bandHi,      !source.topDown};
    if (BuildAxis(colRequest, &blit.cols) && BuildAxis(rowRequest, &blit.rows)) {
        if (rle) {
            DrawRle(blit);
        } else {
            DrawUncompressed(blit);
        }
        const auto end = [](const AxisMap& axis) {
            return static_cast<int>(axis.destStart + static_cast<std::int64_t>(axis.map.size()));
        };
        hdc->surface->MarkChanged(static_cast<int>(blit.cols.destStart),
                                  static_cast<int>(blit.rows.destStart), end(blit.cols),
                                  end(blit.rows));
    }
    return bandHi - bandLo;
}

int ClampToInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, 0, 0x7FFFFFFF));
}

}  // namespace

int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc,
                      UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info,
                      UINT colorUse) {
    const DrawRequest q{xDest, yDest,  width,     height,    xSrc,   ySrc,
                        width, height, startScan, scanLines, SRCCOPY};
    return ClampToInt(DrawDib(hdc, bits, info, colorUse, q));
}

int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info,
                  UINT colorUse, DWORD rop) {
    const DrawRequest q{xDest,    yDest,     destWidth, destHeight, xSrc, ySrc,
                        srcWidth, srcHeight, 0,         kAllRows,   rop};
    if (DrawDib(hdc, bits, info, colorUse, q) < 0)
        return 0;
    return ClampToInt(srcHeight < 0 ? -std::int64_t{srcHeight} : srcHeight);
}

int StretchDIBitsMasked(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc,
                        int ySrc, int srcWidth, int srcHeight, const void* bits,
                        const BITMAPINFO* info, UINT colorUse, const BYTE* andIndex,
                        const BYTE* orIndex) {
    if (!andIndex || !orIndex)
        return 0;
    DrawRequest q{xDest,    yDest,     destWidth, destHeight, xSrc,   ySrc,
                  srcWidth, srcHeight, 0,         kAllRows,   SRCCOPY};
    q.andIndex = andIndex;
    q.orIndex = orIndex;
    if (DrawDib(hdc, bits, info, colorUse, q) < 0)
        return 0;
    return ClampToInt(srcHeight < 0 ? -std::int64_t{srcHeight} : srcHeight);
}

bool DIBitsCoverDestination(const BITMAPINFOHEADER& header) {
    switch (header.biBitCount) {
        case 1:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32:
            return header.biCompression == BI_RGB;
        default:
            return false;
    }
}
