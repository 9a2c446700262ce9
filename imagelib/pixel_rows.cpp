#include "imagelib/pixel_rows.h"

#include <cstdint>
#include <cstring>
#include <utility>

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
Lanes8 Blend(Lanes8 colour) {
    const Lanes8 background = {kAlphaBackgroundBlue, kAlphaBackgroundGreen, kAlphaBackgroundRed, 0,
                               kAlphaBackgroundBlue, kAlphaBackgroundGreen, kAlphaBackgroundRed, 0};
    const Lanes8 alpha = __builtin_shufflevector(colour, colour, 3, 3, 3, 3, 7, 7, 7, 7);
    Lanes8 t = background * (255 - alpha) + 128;
    if (!premultiplied)
        t += colour * alpha;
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
[[gnu::always_inline]] inline void CompositeFour(const BYTE* pixels, BYTE* bgr) {
    Bytes16 bytes;
    std::memcpy(&bytes, pixels, sizeof bytes);
    const Lanes16 wide = __builtin_convertvector(bytes, Lanes16);
    Lanes8 low = __builtin_shufflevector(wide, wide, 0, 1, 2, 3, 4, 5, 6, 7);
    Lanes8 high = __builtin_shufflevector(wide, wide, 8, 9, 10, 11, 12, 13, 14, 15);
    if (redFirst) {
        low = __builtin_shufflevector(low, low, 2, 1, 0, 3, 6, 5, 4, 7);
        high = __builtin_shufflevector(high, high, 2, 1, 0, 3, 6, 5, 4, 7);
    }
    const Lanes16 blended = __builtin_shufflevector(Blend<premultiplied>(low),
                                                    Blend<premultiplied>(high), 0, 1, 2, 3, 4, 5,
                                                    6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const Bytes16 narrow = __builtin_convertvector(blended, Bytes16);
    BYTE out[sizeof narrow];
    std::memcpy(out, &narrow, sizeof out);
    static_assert(kPixelsAtOnce == 4);
    std::memcpy(bgr, out, 3);
    std::memcpy(bgr + 3, out + 4, 3);
    std::memcpy(bgr + 6, out + 8, 3);
    std::memcpy(bgr + 9, out + 12, 3);
}

template <bool redFirst, bool premultiplied>
void CompositeRow(const BYTE* pixels, int width, BYTE* bgr) {
    int x = 0;
    for (; x + kPixelsAtOnce <= width; x += kPixelsAtOnce) {
        CompositeFour<redFirst, premultiplied>(pixels + 4 * x, bgr + 3 * x);
    }
    // The last few pixels through a block of four, so that nothing is read or written past the
    // row's ends.
    const int rest = width - x;
    if (rest > 0) {
        BYTE in[4 * kPixelsAtOnce] = {};
        BYTE out[3 * kPixelsAtOnce];
        std::memcpy(in, pixels + 4 * x, static_cast<std::size_t>(4 * rest));
        CompositeFour<redFirst, premultiplied>(in, out);
        std::memcpy(bgr + 3 * x, out, static_cast<std::size_t>(3 * rest));
    }
}

}  // namespace

void CompositeOverBackground(const BYTE* pixels, int width, AlphaPixels layout, BYTE* bgr) {
    if (layout.redFirst) {
        if (layout.premultiplied)
            CompositeRow<true, true>(pixels, width, bgr);
        else
            CompositeRow<true, false>(pixels, width, bgr);
    } else if (layout.premultiplied) {
        CompositeRow<false, true>(pixels, width, bgr);
    } else {
        CompositeRow<false, false>(pixels, width, bgr);
    }
}
