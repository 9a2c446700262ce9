#include "imagelib/pixel_rows.h"

#include <utility>

void SwapRedBlue(BYTE* row, int length) {
    BYTE* const end = row + (length > 0 ? length / 3 * 3 : 0);
    for (BYTE* pixel = row; pixel != end; pixel += 3) {
        std::swap(pixel[0], pixel[2]);
    }
}

namespace {

// t / 255 rounded, for t up to 255 × 255 + 127, by shifts: a division per sample would take a
// good part of a picture's decoding time.
unsigned DivideBy255(unsigned t) {
    t += 128;
    return (t + (t >> 8)) >> 8;
}

// c × a / 255 + background × (255 − a) / 255, rounded; a premultiplied c already holds c × a / 255
// and is held at 255 when it lies above its alpha.
BYTE Blend(unsigned c, unsigned alpha, unsigned background, bool premultiplied) {
    if (premultiplied) {
        const unsigned value = c + DivideBy255(background * (255 - alpha));
        return static_cast<BYTE>(value > 255 ? 255 : value);
    }
    return static_cast<BYTE>(DivideBy255(c * alpha + background * (255 - alpha)));
}

}  // namespace

void CompositeOverBackground(const BYTE* pixels, int width, AlphaPixels layout, BYTE* bgr) {
    const int red = layout.redFirst ? 0 : 2;
    for (int x = 0; x < width; ++x, pixels += 4, bgr += 3) {
        const unsigned alpha = pixels[3];
        bgr[0] = Blend(pixels[2 - red], alpha, kAlphaBackgroundBlue, layout.premultiplied);
        bgr[1] = Blend(pixels[1], alpha, kAlphaBackgroundGreen, layout.premultiplied);
        bgr[2] = Blend(pixels[red], alpha, kAlphaBackgroundRed, layout.premultiplied);
    }
}
