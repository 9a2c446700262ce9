#include "imagelib/pixel_rows.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/base/processor_features.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

void SwapRedBlue(BYTE* row, int length) {
    BYTE* const end = row + (length > 0 ? length / 3 * 3 : 0);
    for (BYTE* pixel = row; pixel != end; pixel += 3) {
        std::swap(pixel[0], pixel[2]);
    }
}

namespace {

// Four pixels at a time in 16-bit lanes, so that the compiler's vector instructions blend them
// together: the per-pixel work is a good part of a picture's decoding time otherwise.
using Bytes16 = std::uint8_t __attribute__((vector_size(16)));
using Lanes8 = std::uint16_t __attribute__((vector_size(16)));
using Lanes16 = std::uint16_t __attribute__((vector_size(32)));

constexpr int kPixelsAtOnce = 4;

// Two blue-green-red-alpha pixels: alpha broadcast over each pixel's lanes, then
// c × a / 255 + background × (255 − a) / 255, rounded; a premultiplied c already holds c × a / 255
// and is held at 255 when it lies above its alpha. No lane overflows: a blend is at most
// 255 × 255, and t / 255 is rounded by shifts for t up to 255 × 255 + 127. The alpha lanes come
// out as something unused.
template <bool premultiplied>
Lanes8 Blend(Lanes8 colour, Lanes8 background) {
    const Lanes8 alpha = __builtin_shufflevector(colour, colour, 3, 3, 3, 3, 7, 7, 7, 7);
    // background × (255 − a) + c × a + 128 as background × 255 + 128 + (c − background) × a: the
    // lanes wrap, but the sum they hold lies within them.
    const Lanes8 whole = background * 255 + 128;
    const Lanes8 own = premultiplied ? Lanes8{} : colour;
    Lanes8 t = whole + (own - background) * alpha;
    t = (t + (t >> 8)) >> 8;
    if (premultiplied) {
        t += colour;
        t |= static_cast<Lanes8>(t > 255);
    }
    return t;
}

// Composites kPixelsAtOnce four-byte pixels into as many blue-green-red ones; inlined into the
// row's loop, or the call would cost as much as the work.
template <bool redFirst, bool premultiplied>
[[gnu::always_inline]] inline void CompositeFour(const BYTE* pixels, Lanes8 background, BYTE* bgr) {
    Bytes16 bytes;
    std::memcpy(&bytes, pixels, sizeof bytes);
    const Lanes16 wide = __builtin_convertvector(bytes, Lanes16);
    Lanes8 low = __builtin_shufflevector(wide, wide, 0, 1, 2, 3, 4, 5, 6, 7);
    Lanes8 high = __builtin_shufflevector(wide, wide, 8, 9, 10, 11, 12, 13, 14, 15);
    if (redFirst) {
        low = __builtin_shufflevector(low, low, 2, 1, 0, 3, 6, 5, 4, 7);
        high = __builtin_shufflevector(high, high, 2, 1, 0, 3, 6, 5, 4, 7);
    }
    const Lanes16 blended = __builtin_shufflevector(Blend<premultiplied>(low, background),
                                                    Blend<premultiplied>(high, background), 0, 1, 2,
                                                    3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const Bytes16 narrow = __builtin_convertvector(blended, Bytes16);
    BYTE out[sizeof narrow];
    std::memcpy(out, &narrow, sizeof out);
    static_assert(kPixelsAtOnce == 4);
    std::memcpy(bgr, out, 3);
    std::memcpy(bgr + 3, out + 4, 3);
    std::memcpy(bgr + 6, out + 8, 3);
    std::memcpy(bgr + 9, out + 12, 3);
}

// Blue, green, red and an unused lane, twice: the background as Blend takes it.
Lanes8 BackgroundLanes(COLORREF background) {
    const std::uint16_t blue = GetBValue(background);
    const std::uint16_t green = GetGValue(background);
    const std::uint16_t red = GetRValue(background);
    return Lanes8{blue, green, red, 0, blue, green, red, 0};
}

template <bool redFirst, bool premultiplied>
void CompositeRow(const BYTE* pixels, int width, COLORREF background, BYTE* bgr) {
    const Lanes8 lanes = BackgroundLanes(background);
    int x = 0;
    for (; x + kPixelsAtOnce <= width; x += kPixelsAtOnce) {
        CompositeFour<redFirst, premultiplied>(pixels + 4 * x, lanes, bgr + 3 * x);
    }
    // The last few pixels through a block of four, so that nothing is read or written past the
    // row's ends.
    const int rest = width - x;
    if (rest > 0) {
        BYTE in[4 * kPixelsAtOnce] = {};
        BYTE out[3 * kPixelsAtOnce];
        std::memcpy(in, pixels + 4 * x, static_cast<std::size_t>(4 * rest));
        CompositeFour<redFirst, premultiplied>(in, lanes, out);
        std::memcpy(bgr + 3 * x, out, static_cast<std::size_t>(3 * rest));
    }
}

#if defined(__x86_64__)

// Four four-byte pixels as Blend does them, in 16-bit lanes, each 128-bit half holding two.
template <bool premultiplied>
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i BlendWide(const BYTE* four,
                                                                     __m256i background,
                                                                     __m256i whole) {
    const __m256i alphas = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15,
                                            6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
    const __m256i colour =
        _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(four)));
    const __m256i alpha = _mm256_shuffle_epi8(colour, alphas);
    const __m256i own = premultiplied ? _mm256_setzero_si256() : colour;
    __m256i t =
        _mm256_add_epi16(whole, _mm256_mullo_epi16(_mm256_sub_epi16(own, background), alpha));
    t = _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
    return premultiplied ? _mm256_add_epi16(t, colour) : t;
}

// Eight pixels at a time in the 256-bit instructions, where the processor has them: more than
// twice as fast as the four above, which the compiler can't widen by itself. Packing saturates a
// premultiplied colour above its alpha to 255. Returns the number of pixels done: the stores write
// four bytes past the eight pixels, so the last pixels are left to CompositeRow.
template <bool redFirst, bool premultiplied>
[[gnu::target("avx2")]] int CompositeRowWide(const BYTE* pixels, int width, COLORREF colour,
                                             BYTE* bgr) {
    const short blue = GetBValue(colour);
    const short green = GetGValue(colour);
    const short red = GetRValue(colour);
    const short first = redFirst ? red : blue;
    const short third = redFirst ? blue : red;
    const __m256i background = _mm256_setr_epi16(first, green, third, 0, first, green, third, 0,
                                                 first, green, third, 0, first, green, third, 0);
    const __m256i whole = _mm256_add_epi16(_mm256_mullo_epi16(background, _mm256_set1_epi16(255)),
                                           _mm256_set1_epi16(128));
    // Each half's four pixels to twelve blue-green-red bytes at its start.
    const char a = redFirst ? 2 : 0;
    const char c = redFirst ? 0 : 2;
    const __m256i compact = _mm256_setr_epi8(
        a, 1, c, a + 4, 5, c + 4, a + 8, 9, c + 8, a + 12, 13, c + 12, -1, -1, -1, -1,  //
        a, 1, c, a + 4, 5, c + 4, a + 8, 9, c + 8, a + 12, 13, c + 12, -1, -1, -1, -1);
    int x = 0;
    for (; x + 10 <= width; x += 8) {
        const __m256i low = BlendWide<premultiplied>(pixels + 4 * x, background, whole);
        const __m256i high = BlendWide<premultiplied>(pixels + 4 * x + 16, background, whole);
        // Packing interleaves the halves; the permutation puts the pixels back in order.
        const __m256i packed = _mm256_shuffle_epi8(
            _mm256_permute4x64_epi64(_mm256_packus_epi16(low, high), 0xD8), compact);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bgr + 3 * x), _mm256_castsi256_si128(packed));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bgr + 3 * x + 12),
                         _mm256_extracti128_si256(packed, 1));
    }
    return x;
}

#endif

template <bool redFirst, bool premultiplied>
void Composite(const BYTE* pixels, int width, COLORREF background, BYTE* bgr) {
    int done = 0;
#if defined(__x86_64__)
    if (ProcessorHasAvx2())
        done = CompositeRowWide<redFirst, premultiplied>(pixels, width, background, bgr);
#endif
    CompositeRow<redFirst, premultiplied>(pixels + 4 * done, width - done, background,
                                          bgr + 3 * done);
}

}  // namespace

void CompositeOverBackground(const BYTE* pixels, int width, AlphaPixels layout, COLORREF background,
                             BYTE* bgr) {
    if (layout.redFirst) {
        if (layout.premultiplied)
            Composite<true, true>(pixels, width, background, bgr);
        else
            Composite<true, false>(pixels, width, background, bgr);
    } else if (layout.premultiplied) {
        Composite<false, true>(pixels, width, background, bgr);
    } else {
        Composite<false, false>(pixels, width, background, bgr);
    }
}
