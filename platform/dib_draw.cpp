// Nearest-pixel blits of DIBs onto a device context's surface.
//
// Geometry, for both calls: a rectangle given by an origin and a signed size covers
// [origin, origin + size) when the size is positive and [origin + size, origin) when it is
// negative; the picture is mirrored along an axis when the signs of the source and destination
// sizes differ there. Source rows are counted in memory order: ySrc is the first row of the
// bitmap's data, which is the bottom row of a bottom-up DIB and the top row of a top-down one.
// Destination pixel t of a span of dn pixels takes source pixel floor((2t + 1) × sn / (2 dn)),
// the source pixel under its centre, so 1:1 is exact and integer factors repeat or drop evenly.
// Destination pixels outside the surface, and those whose source pixel lies outside the bitmap
// (or outside the scan lines handed to SetDIBitsToDevice), are left alone.
#include "platform/dib_draw.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/dc.h"
#include "platform/dib_rle.h"
#include "platform/dib_source.h"
#include "platform/gdi.h"
#include "platform/gdi_objects.h"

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
    std::int64_t limit = 0;   // the surface covers [0, limit)
    std::int64_t validLo = 0;  // the source covers [validLo, validHi)
    std::int64_t validHi = 0;
    bool flip = false;  // the source runs against the destination (bottom-up rows)
};

// False when nothing of the axis is left to draw.
bool BuildAxis(const AxisRequest& r, AxisMap* axis) {
    if (r.destSize == 0 || r.srcSize == 0) return false;
    const std::int64_t d0 = r.destSize > 0 ? r.dest : r.dest + r.destSize;
    const std::int64_t s0 = r.srcSize > 0 ? r.src : r.src + r.srcSize;
    // Unequal sizes come from int arguments (at most 2^31 in magnitude), so (2t + 1) × sn stays
    // below 2^63; equal sizes (every SetDIBitsToDevice) map one to one.
    const std::uint64_t dn = static_cast<std::uint64_t>(r.destSize > 0 ? r.destSize : -r.destSize);
    const std::uint64_t sn = static_cast<std::uint64_t>(r.srcSize > 0 ? r.srcSize : -r.srcSize);
    const bool reverse = ((r.destSize < 0) != (r.srcSize < 0)) != r.flip;
    std::int64_t a = std::max<std::int64_t>(d0, 0);
    std::int64_t b = std::min<std::int64_t>(d0 + static_cast<std::int64_t>(dn), r.limit);
    if (a >= b) return false;
    auto sourceAt = [&](std::int64_t x) {
        const std::uint64_t t = static_cast<std::uint64_t>(x - d0);
        std::uint64_t k = dn == sn ? t : ((2 * t + 1) * sn) / (2 * dn);
        if (reverse) k = sn - 1 - k;
        return s0 + static_cast<std::int64_t>(k);
    };
    auto valid = [&](std::int64_t v) { return v >= r.validLo && v < r.validHi; };
    while (a < b && !valid(sourceAt(a))) ++a;
    while (a < b && !valid(sourceAt(b - 1))) --b;
    if (a >= b) return false;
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
    if (lo >= hi) return {0, 0};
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
        for (std::size_t i = 0; i < n; ++i) dst[i] &= src[i];
    } else {
        for (std::size_t i = 0; i < n; ++i) dst[i] |= src[i];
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

struct Blit {
    Surface* surface = nullptr;
    const DibSource* source = nullptr;
    AxisMap cols;
    AxisMap rows;
    std::int64_t firstRow = 0;  // memory row that source->bits starts with
    DWORD rop = SRCCOPY;
};

std::uint32_t* SurfaceSpan(const Blit& blit, std::size_t j) {
    const int y = static_cast<int>(blit.rows.destStart + static_cast<std::int64_t>(j));
    return blit.surface->Row(y) + blit.cols.destStart;
}

void DrawUncompressed(const Blit& blit) {
    const DibSource& s = *blit.source;
    const std::size_t n = blit.cols.map.size();
    std::vector<std::uint32_t> offsets(blit.cols.map);
    if (const int bpp = DibBytesPerPixel(s); bpp > 1) {
        for (auto& o : offsets) o *= static_cast<std::uint32_t>(bpp);
    }
    std::vector<std::uint32_t> line(blit.rop == SRCCOPY ? 0 : n);
    std::int64_t previousRow = -1;
    const std::uint32_t* previousSpan = nullptr;
    for (std::size_t j = 0; j < blit.rows.map.size(); ++j) {
        const std::int64_t memRow = blit.rows.map[j];
        std::uint32_t* dst = SurfaceSpan(blit, j);
        const std::uint8_t* row = s.bits + static_cast<std::uint64_t>(memRow - blit.firstRow) * s.stride;
        if (blit.rop == SRCCOPY) {
            if (memRow == previousRow) {
                std::memcpy(dst, previousSpan, n * sizeof(std::uint32_t));
            } else {
                FetchDibPixels(s, row, offsets.data(), n, dst);
            }
        } else {
            if (memRow != previousRow) FetchDibPixels(s, row, offsets.data(), n, line.data());
            Combine(dst, line.data(), n, blit.rop);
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
        if (!RowShown(span.row)) return;
        const auto [first, last] = EntriesWithin(blit_.cols, span.x, span.x + span.count);
        const std::uint32_t* lut = blit_.source->lut;
        for (std::size_t i = first; i < last; ++i) {
            colours_[i] = lut[span.IndexAt(blit_.cols.map[i] - span.x)];
            set_[i] = 1;
        }
        dirty_ = dirty_ || first < last;
    }

    void RowDone(std::int64_t row) override {
        if (!dirty_) return;
        const auto [first, last] = EntriesWithin(blit_.rows, row, row + 1);
        for (std::size_t j = first; j < last; ++j) {
            std::uint32_t* dst = SurfaceSpan(blit_, j);
            for (std::size_t i = 0; i < set_.size(); ++i) {
                if (set_[i]) CombineOne(dst + i, colours_[i], blit_.rop);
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
    if (dc.palette) return dc.palette;
    return static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
}

bool SurfaceUsable(const Surface* surface) {
    return surface && surface->width > 0 && surface->height > 0 &&
           surface->pixels.size() >= static_cast<std::size_t>(surface->width) *
                                         static_cast<std::size_t>(surface->height);
}

struct DrawRequest {
    std::int64_t xDest, yDest, destWidth, destHeight;
    std::int64_t xSrc, ySrc, srcWidth, srcHeight;
    std::int64_t firstRow, rowCount;  // the scan lines that `bits` holds
    DWORD rop;
};

// Draws what the request leaves on the surface; false when the request or the header is
// refused.
bool DrawDib(HDC hdc, const void* bits, const BITMAPINFO* info, UINT colorUse,
             const DrawRequest& q) {
    if (!hdc || !SurfaceUsable(hdc->surface)) return false;
    if (q.rop != SRCCOPY && q.rop != SRCAND && q.rop != SRCPAINT) return false;
    DibSource source;
    if (!DescribeDib(info, bits, colorUse, PaletteOf(*hdc), &source)) return false;
    const bool rle = source.kind == DibKind::Rle8 || source.kind == DibKind::Rle4;
    const std::int64_t bandLo = std::max<std::int64_t>(q.firstRow, 0);
    const std::int64_t bandHi = std::min<std::int64_t>(q.firstRow + q.rowCount, source.height);
    if (bandLo >= bandHi) return false;
    if (!rle && source.stride * static_cast<std::uint64_t>(bandHi - q.firstRow) > kMaxDibPixelBytes) {
        return false;
    }
    Blit blit;
    blit.surface = hdc->surface;
    blit.source = &source;
    blit.firstRow = q.firstRow;
    blit.rop = q.rop;
    const AxisRequest colRequest{q.xDest, q.destWidth, q.xSrc, q.srcWidth,
                                 hdc->surface->width, 0, source.width, false};
    const AxisRequest rowRequest{q.yDest, q.destHeight, q.ySrc, q.srcHeight,
                                 hdc->surface->height, bandLo, bandHi, !source.topDown};
    if (q.destWidth == 0 || q.destHeight == 0 || q.srcWidth == 0 || q.srcHeight == 0) return false;
    if (!BuildAxis(colRequest, &blit.cols) || !BuildAxis(rowRequest, &blit.rows)) return true;
    if (rle) {
        DrawRle(blit);
    } else {
        DrawUncompressed(blit);
    }
    return true;
}

int ClampToInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, 0, 0x7FFFFFFF));
}

}  // namespace

int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc,
                      UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info,
                      UINT colorUse) {
    const std::int64_t w = width;
    const std::int64_t h = height;
    const DrawRequest q{xDest, yDest, w, h, xSrc, ySrc, w, h, startScan, scanLines, SRCCOPY};
    if (!DrawDib(hdc, bits, info, colorUse, q)) return 0;
    const std::int64_t rows = info->bmiHeader.biHeight < 0 ? -std::int64_t{info->bmiHeader.biHeight}
                                                            : info->bmiHeader.biHeight;
    return ClampToInt(std::min<std::int64_t>(std::int64_t{startScan} + scanLines, rows) -
                      startScan);
}

int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info,
                  UINT colorUse, DWORD rop) {
    if (!info) return 0;
    const std::int64_t rows = info->bmiHeader.biHeight < 0 ? -std::int64_t{info->bmiHeader.biHeight}
                                                            : info->bmiHeader.biHeight;
    const DrawRequest q{xDest, yDest, destWidth, destHeight, xSrc, ySrc, srcWidth, srcHeight,
                        0, rows, rop};
    if (!DrawDib(hdc, bits, info, colorUse, q)) return 0;
    return ClampToInt(srcHeight < 0 ? -std::int64_t{srcHeight} : srcHeight);
}
