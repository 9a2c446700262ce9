// The pixel work of a moving show, on 0xAARRGGBB words: mixing two colours, and filling a row of a
// place from a part of a picture at fractions of a pixel.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/surface.h"
#include "slideshow/pan_path.h"

// a and b mixed, weight of b from 0 (a alone) to 256 (b alone), each channel rounded down.
inline std::uint32_t MixPixels(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
    const std::uint32_t keep = 256 - weight;
    const std::uint32_t rb = ((a & 0xFF00FFu) * keep + (b & 0xFF00FFu) * weight) >> 8;
    const std::uint32_t ag = ((a >> 8) & 0xFF00FFu) * keep + ((b >> 8) & 0xFF00FFu) * weight;
    return (rb & 0xFF00FFu) | (ag & 0xFF00FF00u);
}

// Each pixel of `row` mixed with the one of `over` at the same place, weight of `over` 0..256.
void MixRows(std::uint32_t* row, const std::uint32_t* over, int count, std::uint32_t weight);

// Where a place of width × height pixels takes its pixels from a view of a picture: for each
// column and row, the picture's two nearest columns (rows) and the weight of the second, so that
// the view fills the place filtered between pixels. A view of the place's size at whole pixels
// is a plain copy.
class ViewSampler {
public:
    ViewSampler(const Surface& picture, const PanView& view, int width, int height);

    // Row y (0 the place's top) of the place into out[0, width).
    void FillRow(int y, std::uint32_t* out) const;

private:
    struct Tap {
        int first;
        int second;
        std::uint32_t weight;  // of second, 0..256
    };
    static std::vector<Tap> Taps(double start, double size, int count, int limit);

    const Surface& picture_;
    int width_;
    std::vector<Tap> columns_;
    std::vector<Tap> rows_;
    int copyX_ = -1;  // the picture's column of the place's first in a plain copy; -1: filtered
    int copyY_ = 0;
};
