#include "imagelib/pixel_rows.h"

#include <utility>

void SwapRedBlue(BYTE* row, int length) {
    BYTE* const end = row + (length > 0 ? length / 3 * 3 : 0);
    for (BYTE* pixel = row; pixel != end; pixel += 3) {
        std::swap(pixel[0], pixel[2]);
    }
}

namespace {

// c × a / 255 + background × (255 − a) / 255, rounded; a premultiplied c already holds c × a.
BYTE Blend(unsigned c, unsigned alpha, unsigned background, bool premultiplied) {
    const unsigned own = premultiplied ? c * 255 : c * alpha;
    const unsigned sum = own + background * (255 - alpha) + 127;
    return static_cast<BYTE>(sum >= 255 * 256 ? 255 : sum / 255);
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
