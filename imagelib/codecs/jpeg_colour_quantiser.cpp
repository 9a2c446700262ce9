#include "imagelib/codecs/jpeg_colour_quantiser.h"

#include <algorithm>
#include <climits>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Histogram cells: 5 bits of red, 6 of green, 5 of blue. A channel's cell is its sample shifted
// right by kShift; distances between colours weigh the channels by kScale.
constexpr int kShift[3] = {3, 2, 3};
constexpr int kScale[3] = {2, 3, 1};
constexpr int kTopCell[3] = {31, 63, 31};

constexpr int CellIndex(int c0, int c1, int c2) {
    return c0 << 11 | c1 << 5 | c2;
}

// A box of histogram cells, both bounds inside, and what median cut ranks it by.
struct CellBox {
    int low[3];
    int high[3];
    long volume;     // squared weighted diagonal
    long usedCells;  // cells with a count
};

// The channel's extent of the box in weighted sample units.
int WeightedExtent(const CellBox& box, int channel) {
    return ((box.high[channel] - box.low[channel]) << kShift[channel]) * kScale[channel];
}

// Calls visit(at, count) for each cell of the box with a count, at holding its three cells.
template <class Visit>
void ForEachCountedCell(const CellBox& box, const std::uint16_t* counts, Visit&& visit) {
    for (int c0 = box.low[0]; c0 <= box.high[0]; ++c0) {
        for (int c1 = box.low[1]; c1 <= box.high[1]; ++c1) {
            const std::uint16_t* cell = counts + CellIndex(c0, c1, 0);
            for (int c2 = box.low[2]; c2 <= box.high[2]; ++c2) {
                if (cell[c2] != 0) {
                    const int at[3] = {c0, c1, c2};
                    visit(at, cell[c2]);
                }
            }
        }
    }
}

// Shrinks the box to the cells with a count (a box without any keeps its bounds) and ranks it.
void ShrinkAndRank(CellBox& box, const std::uint16_t* counts) {
    int low[3] = {INT_MAX, INT_MAX, INT_MAX};
    int high[3] = {-1, -1, -1};
    long used = 0;
    ForEachCountedCell(box, counts, [&](const int* at, std::uint16_t) {
        ++used;
        for (int c = 0; c < 3; ++c) {
            low[c] = std::min(low[c], at[c]);
            high[c] = std::max(high[c], at[c]);
        }
    });
    if (used > 0) {
        std::copy(low, low + 3, box.low);
        std::copy(high, high + 3, box.high);
    }
    box.volume = 0;
    for (int c = 0; c < 3; ++c) {
        const long extent = WeightedExtent(box, c);
        box.volume += extent * extent;
    }
    box.usedCells = used;
}

// The box to split next: the one with the most used cells while fewer than half the colours are
// chosen, then the largest; only boxes with room to split, the first of equals; null when none.
CellBox* BoxToSplit(std::vector<CellBox>& boxes, bool byPopulation) {
    CellBox* chosen = nullptr;
    long best = 0;
    for (CellBox& box : boxes) {
        const long rank = byPopulation ? box.usedCells : box.volume;
        if (rank > best && box.volume > 0) {
            chosen = &box;
            best = rank;
        }
    }
    return chosen;
}

// Splits the box at the middle of its longest weighted side (green before red before blue on
// equal sides) into itself and the returned upper part.
CellBox SplitBox(CellBox& box) {
    int axis = 1;
    int longest = WeightedExtent(box, 1);
    if (WeightedExtent(box, 0) > longest) {
        axis = 0;
        longest = WeightedExtent(box, 0);
    }
    if (WeightedExtent(box, 2) > longest) {
        axis = 2;
    }
    CellBox upper = box;
    const int middle = (box.low[axis] + box.high[axis]) / 2;
    box.high[axis] = middle;
    upper.low[axis] = middle + 1;
    return upper;
}

// The mean colour of the pixels in the box, each cell standing for the sample at its centre.
void AverageColour(const CellBox& box, const std::uint16_t* counts, ColourMap& map, int index) {
    long total = 0;
    long sums[3] = {0, 0, 0};
    ForEachCountedCell(box, counts, [&](const int* at, std::uint16_t count) {
        total += count;
        for (int c = 0; c < 3; ++c) {
            const long centre = (at[c] << kShift[c]) + ((1 << kShift[c]) >> 1);
            sums[c] += centre * count;
        }
    });
    // Split boxes are never empty; the guard only keeps a division by zero impossible.
    total = std::max(total, 1L);
    map.red[index] = static_cast<std::uint8_t>((sums[0] + total / 2) / total);
    map.green[index] = static_cast<std::uint8_t>((sums[1] + total / 2) / total);
    map.blue[index] = static_cast<std::uint8_t>((sums[2] + total / 2) / total);
}

inline int Square(int v) {
    return v * v;
}

// The nearest-colour search works on blocks of 4 x 8 x 4 cells (32 sample units a side).
constexpr int kBlockCells[3] = {4, 8, 4};
constexpr int kBlockLog[3] = {2, 3, 2};

}  // namespace

ColourHistogram::ColourHistogram() : counts_(new std::uint32_t[kCells]()) {}

void ColourHistogram::CountRow(const std::uint8_t* rgb, std::size_t width) {
    std::uint32_t* counts = counts_.get();
    for (std::size_t x = 0; x < width; ++x, rgb += 3) {
        ++counts[CellOf(rgb[0], rgb[1], rgb[2])];
    }
}

std::uint16_t ColourHistogram::Count(int cell) const {
    return static_cast<std::uint16_t>(std::min<std::uint32_t>(counts_[cell], 0xFFFF));
}

ColourMap SelectColours(const ColourHistogram& histogram, int wanted) {
    std::vector<std::uint16_t> counts(ColourHistogram::kCells);
    for (int i = 0; i < ColourHistogram::kCells; ++i) {
        counts[i] = histogram.Count(i);
    }
    wanted = std::clamp(wanted, 1, 256);
    std::vector<CellBox> boxes;
    boxes.reserve(static_cast<std::size_t>(wanted));
    CellBox whole{{0, 0, 0}, {kTopCell[0], kTopCell[1], kTopCell[2]}, 0, 0};
    ShrinkAndRank(whole, counts.data());
    boxes.push_back(whole);
    while (static_cast<int>(boxes.size()) < wanted) {
        CellBox* box = BoxToSplit(boxes, static_cast<int>(boxes.size()) * 2 <= wanted);
        if (box == nullptr) {
            break;
        }
        CellBox upper = SplitBox(*box);
        ShrinkAndRank(*box, counts.data());
        ShrinkAndRank(upper, counts.data());
        boxes.push_back(upper);  // reserved: box stays valid until here
    }
    ColourMap map;
    map.count = static_cast<int>(boxes.size());
    for (int i = 0; i < map.count; ++i) {
        AverageColour(boxes[static_cast<std::size_t>(i)], counts.data(), map, i);
    }
    return map;
}

DitheringMapper::DitheringMapper(const ColourMap& map, std::size_t width)
    : map_(map),
      width_(width),
      nearest_(new std::uint32_t[ColourHistogram::kCells]()),
      errors_((width + 2) * kLanes, 0) {}

DitheringMapper::~DitheringMapper() = default;

std::uint32_t DitheringMapper::NearestOfUnknown(int cell) {
    const int block = (cell >> 13) << 6 | ((cell >> 8) & 7) << 3 | ((cell >> 2) & 7);
    if (blockFilled_[static_cast<std::size_t>(block)]) {
        // Known, and really 0: index 0 of colour black, which a chosen map never holds (its
        // colours are means of cell centres).
        return nearest_[cell];
    }
    blockFilled_[static_cast<std::size_t>(block)] = true;
    FillBlock(cell);
    return nearest_[cell];
}

void DitheringMapper::FillBlock(int cell) {
    const int cellAt[3] = {cell >> 11, (cell >> 5) & 63, cell & 31};
    // The centres of the block's first and last cells on each channel, and the middle between.
    int first[3], last[3], middle[3], blockCell[3];
    for (int c = 0; c < 3; ++c) {
        blockCell[c] = cellAt[c] >> kBlockLog[c] << kBlockLog[c];
        first[c] = (blockCell[c] << kShift[c]) + ((1 << kShift[c]) >> 1);
        last[c] = first[c] + ((kBlockCells[c] - 1) << kShift[c]);
        middle[c] = (first[c] + last[c]) >> 1;
    }

    // Colours that may be the nearest for some cell: none nearer the block than the smallest of
    // the colours' farthest distances can lose to the colour that has it.
    int nearestDistance[256];
    int smallestFarthest = INT_MAX;
    const std::uint8_t* channels[3] = {map_.red.data(), map_.green.data(), map_.blue.data()};
    for (int i = 0; i < map_.count; ++i) {
        int nearest = 0;
        int farthest = 0;
        for (int c = 0; c < 3; ++c) {
            const int x = channels[c][i];
            if (x < first[c]) {
                nearest += Square((x - first[c]) * kScale[c]);
                farthest += Square((x - last[c]) * kScale[c]);
            } else if (x > last[c]) {
                nearest += Square((x - last[c]) * kScale[c]);
                farthest += Square((x - first[c]) * kScale[c]);
            } else {
                farthest += Square((x <= middle[c] ? x - last[c] : x - first[c]) * kScale[c]);
            }
        }
        nearestDistance[i] = nearest;
        smallestFarthest = std::min(smallestFarthest, farthest);
    }

    // For each cell the first candidate at the smallest distance from the cell's centre.
    constexpr int kCellsInBlock = 4 * 8 * 4;
    int bestDistance[kCellsInBlock];
    std::uint8_t best[kCellsInBlock] = {};
    std::fill(bestDistance, bestDistance + kCellsInBlock, INT_MAX);
    for (int i = 0; i < map_.count; ++i) {
        if (nearestDistance[i] > smallestFarthest) {
            continue;
        }
        int along0[4], along1[8], along2[4];
        for (int k = 0; k < 4; ++k) {
            along0[k] = Square((first[0] + (k << kShift[0]) - channels[0][i]) * kScale[0]);
            along2[k] = Square((first[2] + (k << kShift[2]) - channels[2][i]) * kScale[2]);
        }
        for (int k = 0; k < 8; ++k) {
            along1[k] = Square((first[1] + (k << kShift[1]) - channels[1][i]) * kScale[1]);
        }
        int n = 0;
        for (int k0 = 0; k0 < 4; ++k0) {
            for (int k1 = 0; k1 < 8; ++k1) {
                for (int k2 = 0; k2 < 4; ++k2, ++n) {
                    const int distance = along0[k0] + along1[k1] + along2[k2];
                    if (distance < bestDistance[n]) {
                        bestDistance[n] = distance;
                        best[n] = static_cast<std::uint8_t>(i);
                    }
                }
            }
        }
    }

    int n = 0;
    for (int k0 = 0; k0 < 4; ++k0) {
        for (int k1 = 0; k1 < 8; ++k1) {
            for (int k2 = 0; k2 < 4; ++k2, ++n) {
                const int index = best[n];
                nearest_[CellIndex(blockCell[0] + k0, blockCell[1] + k1, blockCell[2] + k2)] =
                    static_cast<std::uint32_t>(index) << 24 |
                    static_cast<std::uint32_t>(map_.blue[index]) << 16 |
                    static_cast<std::uint32_t>(map_.green[index]) << 8 | map_.red[index];
            }
        }
    }
}

void DitheringMapper::MapRow(const std::uint8_t* rgb, std::uint8_t* indices) {
    if (rightToLeft_) {
        MapRowInDirection<-1>(rgb, indices);
    } else {
        MapRowInDirection<1>(rgb, indices);
    }
    rightToLeft_ = !rightToLeft_;
}

// Each pixel takes 7/16 of the error of the pixel before it and what the row above left in its
// column; it leaves 3/16 of its own error below the pixel before, 5/16 below itself and 1/16 below
// the next. The sixteenths are rounded once, when the pixel takes them. The loop is one chain from
// pixel to pixel, so it is kept short: the three channels side by side in one vector, no branch
// but the rare fill, and one load, of the nearest colour with its index.
#if defined(__SSE2__)
// The sixteenths a pixel takes are x = 7 × (error before) + (what the row above left), and with
// its sample p the dithered value is p + limited((x + 8) >> 4), kept within 0 to 255. The limit
// is min(e, (e + 16) >> 1, 32) above zero and max(e, (e - 15) >> 1, -32) below; every shift and
// bound there takes p and the row above in before the chain does, so that from one pixel's error
// to the next pixel's value is an add, a shift and three bounds:
//   p + e        = (x + 8 + 16p) >> 4
//   p + high     = min((x + 264 + 32p) >> 5, p + 32)        (>= p + e when e < 16)
//   p + low      = min(max((x - 232 + 32p) >> 5, p - 32), p)  (<= p + e when e >= 0)
//   value        = max(min(p + e, p + high), p + low)
namespace {

// The vector as it stands: the compiler may not regroup the sums that lead to it with those it
// goes into, which would move additions of values known early onto the chain.
inline __m128i AsComputed(__m128i v) {
    asm("" : "+x"(v));
    return v;
}

}  // namespace

template <int kStep>
void DitheringMapper::MapRowInDirection(const std::uint8_t* rgb, std::uint8_t* indices) {
    const std::ptrdiff_t width = static_cast<std::ptrdiff_t>(width_);
    std::ptrdiff_t x = kStep > 0 ? 0 : width - 1;
    // The column before x in the errors (one column out at the row's start).
    std::int16_t* before = errors_.data() + (kStep > 0 ? 0 : (width + 1) * kLanes);
    const std::uint32_t* nearest = nearest_.get();
    const __m128i zero = _mm_setzero_si128();
    const __m128i toValue = _mm_set1_epi16(8);
    const __m128i toHigh = _mm_set1_epi16(264);
    const __m128i toLow = _mm_set1_epi16(-232);
    const __m128i reach = _mm_set1_epi16(32);
    __m128i error = zero;        // the pixel before's error
    __m128i below = zero;        // its error again, for below the next pixel
    __m128i belowBefore = zero;  // accumulating below the pixel before
    for (std::ptrdiff_t n = 0; n < width; ++n, x += kStep, before += kLanes * kStep) {
        const std::uint8_t* in = rgb + 3 * x;
        const __m128i above =
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(before + kLanes * kStep));
        const __m128i sample = _mm_unpacklo_epi8(
            _mm_cvtsi32_si128(static_cast<int>(in[0] | in[1] << 8 | in[2] << 16)), zero);
        const __m128i sample16 = _mm_slli_epi16(sample, 4);
        const __m128i sample32 = _mm_add_epi16(sample16, sample16);
        const __m128i valueBase =
            AsComputed(_mm_add_epi16(_mm_add_epi16(above, toValue), sample16));
        const __m128i highBase = AsComputed(_mm_add_epi16(_mm_add_epi16(above, toHigh), sample32));
        const __m128i lowBase = AsComputed(_mm_add_epi16(_mm_add_epi16(above, toLow), sample32));
        const __m128i highBound = _mm_add_epi16(sample, reach);
        const __m128i lowBound = _mm_sub_epi16(sample, reach);

        // 7 × error as 8 × error − error, the subtraction folded into what it is added to.
        const __m128i eightfold = _mm_slli_epi16(error, 3);
        const __m128i value = _mm_srai_epi16(
            _mm_add_epi16(eightfold, AsComputed(_mm_sub_epi16(valueBase, error))), 4);
        const __m128i high = _mm_min_epi16(
            _mm_srai_epi16(_mm_add_epi16(eightfold, AsComputed(_mm_sub_epi16(highBase, error))), 5),
            highBound);
        const __m128i low = _mm_min_epi16(
            _mm_max_epi16(
                _mm_srai_epi16(_mm_add_epi16(eightfold, AsComputed(_mm_sub_epi16(lowBase, error))),
                               5),
                lowBound),
            sample);
        // Saturating to bytes keeps the value within 0 to 255.
        const __m128i bytes =
            _mm_packus_epi16(_mm_max_epi16(_mm_min_epi16(value, high), low), zero);
        const auto packed = static_cast<std::uint32_t>(_mm_cvtsi128_si32(bytes));
        const std::uint32_t cell =
            (packed & 0xF8) << 8 | (packed >> 5 & 0x7E0) | (packed >> 19 & 0x1F);
        std::uint32_t entry = nearest[cell];
        if (entry == 0) [[unlikely]] {
            entry = NearestOfUnknown(static_cast<int>(cell));
        }
        indices[x] = static_cast<std::uint8_t>(entry >> 24);
        // The fourth lane carries the index along; nothing reads it.
        error = _mm_sub_epi16(_mm_unpacklo_epi8(bytes, zero),
                              _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(entry)), zero));
        const __m128i twice = _mm_add_epi16(error, error);
        const __m128i thrice = _mm_add_epi16(twice, error);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(before), _mm_add_epi16(belowBefore, thrice));
        belowBefore = _mm_add_epi16(below, _mm_add_epi16(thrice, twice));
        below = error;
    }
    // The last pixel's column; what it left beyond the row's end is dropped.
    _mm_storel_epi64(reinterpret_cast<__m128i*>(before), belowBefore);
}
#else
namespace {

// The error a pixel passes on, in sample units: small errors whole, middle ones halved, large ones
// capped at 32, so that a smooth area does not streak.
int LimitError(int error) {
    const int size = error < 0 ? -error : error;
    const int limited = size < 16 ? size : size < 48 ? (size + 16) >> 1 : 32;
    return error < 0 ? -limited : limited;
}

}  // namespace

template <int kStep>
void DitheringMapper::MapRowInDirection(const std::uint8_t* rgb, std::uint8_t* indices) {
    const std::ptrdiff_t width = static_cast<std::ptrdiff_t>(width_);
    std::ptrdiff_t x = kStep > 0 ? 0 : width - 1;
    // The column before x in the errors (one column out at the row's start).
    std::int16_t* before = errors_.data() + (kStep > 0 ? 0 : (width + 1) * kLanes);
    const std::uint32_t* nearest = nearest_.get();
    int carried0 = 0, carried1 = 0, carried2 = 0;              // sixteenths from the pixel before
    int below0 = 0, below1 = 0, below2 = 0;                    // this pixel's error, for below-next
    int belowBefore0 = 0, belowBefore1 = 0, belowBefore2 = 0;  // accumulating below this pixel
    for (std::ptrdiff_t n = 0; n < width; ++n, x += kStep, before += kLanes * kStep) {
        const std::uint8_t* in = rgb + 3 * x;
        const std::int16_t* above = before + kLanes * kStep;
        const int v0 = std::clamp(in[0] + LimitError((carried0 + above[0] + 8) >> 4), 0, 255);
        const int v1 = std::clamp(in[1] + LimitError((carried1 + above[1] + 8) >> 4), 0, 255);
        const int v2 = std::clamp(in[2] + LimitError((carried2 + above[2] + 8) >> 4), 0, 255);
        const int cell = ColourHistogram::CellOf(v0, v1, v2);
        std::uint32_t entry = nearest[cell];
        if (entry == 0) [[unlikely]] {
            entry = NearestOfUnknown(cell);
        }
        indices[x] = static_cast<std::uint8_t>(entry >> 24);
        const int error0 = v0 - static_cast<int>(entry & 0xFF);
        const int error1 = v1 - static_cast<int>((entry >> 8) & 0xFF);
        const int error2 = v2 - static_cast<int>((entry >> 16) & 0xFF);
        before[0] = static_cast<std::int16_t>(belowBefore0 + error0 * 3);
        before[1] = static_cast<std::int16_t>(belowBefore1 + error1 * 3);
        before[2] = static_cast<std::int16_t>(belowBefore2 + error2 * 3);
        belowBefore0 = below0 + error0 * 5;
        belowBefore1 = below1 + error1 * 5;
        belowBefore2 = below2 + error2 * 5;
        below0 = error0;
        below1 = error1;
        below2 = error2;
        carried0 = error0 * 7;
        carried1 = error1 * 7;
        carried2 = error2 * 7;
    }
    // The last pixel's column; what it left beyond the row's end is dropped.
    before[0] = static_cast<std::int16_t>(belowBefore0);
    before[1] = static_cast<std::int16_t>(belowBefore1);
    before[2] = static_cast<std::int16_t>(belowBefore2);
}
#endif
