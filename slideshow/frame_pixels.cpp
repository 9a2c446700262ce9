#include "slideshow/frame_pixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/base/processor_features.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// The row loops of one instruction set. Mix: out[i] = a[i] and b[i] mixed by one weight (out may
// be a). Sample: out[i] = source[firsts[i]] and the pixel after it mixed by weights[i].
struct Loops {
    void (*mix)(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, int count,
                std::uint32_t weight);
    void (*sample)(std::uint32_t* out, const std::uint32_t* source, const std::int32_t* firsts,
                   const std::uint16_t* weights, int count);
};

void MixPortable(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, int count,
                 std::uint32_t weight) {
    for (int i = 0; i < count; ++i)
        out[i] = MixPixels(a[i], b[i], weight);
}

void SamplePortable(std::uint32_t* out, const std::uint32_t* source, const std::int32_t* firsts,
                    const std::uint16_t* weights, int count) {
    for (int i = 0; i < count; ++i) {
        const std::uint32_t* pair = source + firsts[i];
        out[i] = MixPixels(pair[0], pair[1], weights[i]);
    }
}

#if defined(__x86_64__)

// The vector loops work on 16-bit lanes, a channel each: a × (256 − w) + b × w is at most
// 255 × 256, and computed as a × 256 + (b − a) × w the lanes wrap on the way but hold the sum, so
// that one multiplication gives MixPixels' result exactly.

// The two pixels from `pair` on, as one 64-bit number (memcpy: pixels lie at any 4-byte step).
[[gnu::always_inline]] inline long long PixelPair(const std::uint32_t* pair) {
    long long both;
    std::memcpy(&both, pair, sizeof both);
    return both;
}

[[gnu::always_inline]] inline __m128i MixLanes(__m128i a, __m128i b, __m128i weight) {
    return _mm_srli_epi16(
        _mm_add_epi16(_mm_slli_epi16(a, 8), _mm_mullo_epi16(_mm_sub_epi16(b, a), weight)), 8);
}

// Pixel pairs a0 b0 a1 b1 mixed by the weights of pixels 0 and 1 (four lanes each).
[[gnu::always_inline]] inline __m128i MixPairs(__m128i pairs, __m128i weights) {
    const __m128i firsts = _mm_shuffle_epi32(pairs, _MM_SHUFFLE(3, 1, 2, 0));  // a0 a1 b0 b1
    const __m128i zero = _mm_setzero_si128();
    return MixLanes(_mm_unpacklo_epi8(firsts, zero), _mm_unpackhi_epi8(firsts, zero), weights);
}

void MixSse2(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, int count,
             std::uint32_t weight) {
    const __m128i lanes = _mm_set1_epi16(static_cast<short>(weight));
    const __m128i zero = _mm_setzero_si128();
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i other = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        const __m128i low =
            MixLanes(_mm_unpacklo_epi8(four, zero), _mm_unpacklo_epi8(other, zero), lanes);
        const __m128i high =
            MixLanes(_mm_unpackhi_epi8(four, zero), _mm_unpackhi_epi8(other, zero), lanes);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
    }
    MixPortable(out + i, a + i, b + i, count - i, weight);
}

void SampleSse2(std::uint32_t* out, const std::uint32_t* source, const std::int32_t* firsts,
                const std::uint16_t* weights, int count) {
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i four = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(weights + i));
        const __m128i twice = _mm_unpacklo_epi16(four, four);
        const __m128i low = MixPairs(
            _mm_set_epi64x(PixelPair(source + firsts[i + 1]), PixelPair(source + firsts[i])),
            _mm_unpacklo_epi32(twice, twice));
        const __m128i high = MixPairs(
            _mm_set_epi64x(PixelPair(source + firsts[i + 3]), PixelPair(source + firsts[i + 2])),
            _mm_unpackhi_epi32(twice, twice));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
    }
    SamplePortable(out + i, source + 0, firsts + i, weights + i, count - i);
}

// The same in 256-bit registers, whose instructions work on two 128-bit halves side by side:
// eight pixels at a time, the first four in the low half and the last four in the high one.

[[gnu::target("avx2"), gnu::always_inline]] inline __m256i MixLanesWide(__m256i a, __m256i b,
                                                                        __m256i weight) {
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_slli_epi16(a, 8),
                                              _mm256_mullo_epi16(_mm256_sub_epi16(b, a), weight)),
                             8);
}

[[gnu::target("avx2"), gnu::always_inline]] inline __m256i MixPairsWide(__m256i pairs,
                                                                        __m256i weights) {
    const __m256i firsts = _mm256_shuffle_epi32(pairs, _MM_SHUFFLE(3, 1, 2, 0));
    const __m256i zero = _mm256_setzero_si256();
    return MixLanesWide(_mm256_unpacklo_epi8(firsts, zero), _mm256_unpackhi_epi8(firsts, zero),
                        weights);
}

[[gnu::target("avx2")]] void MixAvx2(std::uint32_t* out, const std::uint32_t* a,
                                     const std::uint32_t* b, int count, std::uint32_t weight) {
    const __m256i lanes = _mm256_set1_epi16(static_cast<short>(weight));
    const __m256i zero = _mm256_setzero_si256();
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i eight = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
        const __m256i other = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
        const __m256i low = MixLanesWide(_mm256_unpacklo_epi8(eight, zero),
                                         _mm256_unpacklo_epi8(other, zero), lanes);
        const __m256i high = MixLanesWide(_mm256_unpackhi_epi8(eight, zero),
                                          _mm256_unpackhi_epi8(other, zero), lanes);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(low, high));
    }
    MixPortable(out + i, a + i, b + i, count - i, weight);
}

[[gnu::target("avx2")]] void SampleAvx2(std::uint32_t* out, const std::uint32_t* source,
                                        const std::int32_t* firsts, const std::uint16_t* weights,
                                        int count) {
    // Each half's 32-bit weights of its pixels 0 and 1, then of 2 and 3, over four lanes each.
    const __m256i firstTwo = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5,  //
                                              0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5);
    const __m256i lastTwo =
        _mm256_setr_epi8(8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13,  //
                         8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const std::int32_t* at = firsts + i;
        const __m256i eight =
            _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + i)));
        const __m256i low =
            MixPairsWide(_mm256_setr_epi64x(PixelPair(source + at[0]), PixelPair(source + at[1]),
                                            PixelPair(source + at[4]), PixelPair(source + at[5])),
                         _mm256_shuffle_epi8(eight, firstTwo));
        const __m256i high =
            MixPairsWide(_mm256_setr_epi64x(PixelPair(source + at[2]), PixelPair(source + at[3]),
                                            PixelPair(source + at[6]), PixelPair(source + at[7])),
                         _mm256_shuffle_epi8(eight, lastTwo));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(low, high));
    }
    SamplePortable(out + i, source, firsts + i, weights + i, count - i);
}

#endif

const Loops& LoopsOf(PixelLoops loops) {
    static const Loops portable{MixPortable, SamplePortable};
#if defined(__x86_64__)
    static const Loops sse2{MixSse2, SampleSse2};
    static const Loops avx2{MixAvx2, SampleAvx2};
    if (loops == PixelLoops::Avx2)
        return avx2;
    if (loops == PixelLoops::Sse2)
        return sse2;
#endif
    (void)loops;
    return portable;
}

// a and b mixed into out; a weight that takes one of them alone copies it.
void MixSpan(const Loops& loops, std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b,
             int count, std::uint32_t weight) {
    if (weight == 0) {
        if (out != a)
            std::copy(a, a + count, out);
    } else if (weight >= 256) {
        std::copy(b, b + count, out);
    } else {
        loops.mix(out, a, b, count, weight);
    }
}

}  // namespace

PixelLoops FastestPixelLoops() {
#if defined(__x86_64__)
    return ProcessorHasAvx2() ? PixelLoops::Avx2 : PixelLoops::Sse2;
#else
    return PixelLoops::Portable;
#endif
}

bool RunsPixelLoops(PixelLoops loops) {
    switch (loops) {
        case PixelLoops::Portable:
            return true;
        case PixelLoops::Sse2:
            return FastestPixelLoops() != PixelLoops::Portable;
        case PixelLoops::Avx2:
            return FastestPixelLoops() == PixelLoops::Avx2;
    }
    return false;
}

void MixRows(std::uint32_t* row, const std::uint32_t* over, int count, std::uint32_t weight,
             PixelLoops loops) {
    MixSpan(LoopsOf(RunsPixelLoops(loops) ? loops : PixelLoops::Portable), row, row, over, count,
            weight);
}

namespace {

bool Whole(double value) {
    return value == std::floor(value);
}

}  // namespace

ViewSampler::ViewSampler(const Surface& picture, const PanView& view, int width, int height,
                         PixelLoops loops)
    : picture_(picture),
      width_(width),
      loops_(RunsPixelLoops(loops) ? loops : PixelLoops::Portable) {
    if (view.width == width && view.height == height && Whole(view.x) && Whole(view.y) &&
        view.x >= 0 && view.y >= 0 && view.x + width <= picture.width &&
        view.y + height <= picture.height) {
        copyX_ = static_cast<int>(view.x);
        copyY_ = static_cast<int>(view.y);
        return;
    }
    if (picture.width <= 0 || picture.height <= 0)
        return;
    rows_ = Taps(view.y, view.height, height, picture.height);
    const std::vector<Tap> columns = Taps(view.x, view.width, width, picture.width);
    if (columns.empty())
        return;
    evenColumns_ = true;
    readFrom_ = readTo_ = columns.front().first;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const Tap& c = columns[i];
        columnFirsts_.push_back(c.first);
        columnWeights_.push_back(static_cast<std::uint16_t>(c.weight));
        evenColumns_ = evenColumns_ && c.first == columns.front().first + static_cast<int>(i) &&
                       c.weight == columns.front().weight;
        readFrom_ = std::min(readFrom_, c.first);
        readTo_ = std::max(readTo_, c.first);
    }
    readTo_ = std::min(readTo_ + 1, picture.width - 1);
    mixed_.resize(static_cast<std::size_t>(picture.width) + 1);
}

// The centre of each place pixel, taken back into the picture; outside the picture's pixel
// centres the edge pixel stands alone. Positions in 1/256 of a pixel, clamped to the picture
// before they become integers.
std::vector<ViewSampler::Tap> ViewSampler::Taps(double start, double size, int count, int limit) {
    std::vector<Tap> taps(static_cast<std::size_t>(std::max(count, 0)), Tap{0, 0});
    const double step = count > 0 ? size / count : 0;
    const double last = limit - 1;
    const int lastFirst = std::max(limit - 2, 0);
    for (int i = 0; i < count; ++i) {
        const double at = start + (i + 0.5) * step - 0.5;
        const double inside = at > 0 ? std::min(at, last) : 0;  // NaN too
        const long long position = std::llround(inside * 256);
        const int first = std::min(static_cast<int>(position >> 8), lastFirst);
        taps[static_cast<std::size_t>(i)] =
            Tap{first, static_cast<std::uint32_t>(position - std::int64_t{first} * 256)};
    }
    return taps;
}

const std::uint32_t* ViewSampler::MixedRow(const Tap& row) const {
    const int second = std::min(row.first + 1, picture_.height - 1);
    // Alone, a row of a picture of one column lacks the column after its last (read at weight 0),
    // which mixed_ has.
    if (picture_.width > 1 && (row.weight == 0 || second == row.first))
        return picture_.Row(row.first);
    if (picture_.width > 1 && row.weight == 256)
        return picture_.Row(second);
    MixSpan(LoopsOf(loops_), mixed_.data() + readFrom_, picture_.Row(row.first) + readFrom_,
            picture_.Row(second) + readFrom_, readTo_ - readFrom_ + 1, row.weight);
    return mixed_.data();
}

void ViewSampler::FillRow(int y, std::uint32_t* out) const {
    if (copyX_ >= 0) {
        const std::uint32_t* from = picture_.Row(copyY_ + y) + copyX_;
        std::copy(from, from + width_, out);
        return;
    }
    if (columnFirsts_.empty()) {  // a picture without pixels
        std::fill(out, out + width_, 0xFF000000u);
        return;
    }
    const Loops& loops = LoopsOf(loops_);
    const Tap& row = rows_[static_cast<std::size_t>(y)];
    const int from = columnFirsts_.front();
    if (evenColumns_ && columnWeights_.front() == 0) {
        // Whole columns at the picture's scale: the mix of the two rows is the place's row.
        const int second = std::min(row.first + 1, picture_.height - 1);
        MixSpan(loops, out, picture_.Row(row.first) + from, picture_.Row(second) + from, width_,
                row.weight);
        return;
    }
    const std::uint32_t* source = MixedRow(row);
    if (evenColumns_)
        MixSpan(loops, out, source + from, source + from + 1, width_, columnWeights_.front());
    else
        loops.sample(out, source, columnFirsts_.data(), columnWeights_.data(), width_);
}
