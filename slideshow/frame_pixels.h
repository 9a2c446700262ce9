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

// The loops that run along rows of pixels: plain C++, or the processor's vector instructions (SSE2,
// which every x86-64 has, or AVX2 where it has them). They all give the same pixels; a frame at
// the screen's pace needs the vector ones.
enum class PixelLoops { Portable, Sse2, Avx2 };

// The fastest loops this processor runs.
PixelLoops FastestPixelLoops();
// Whether this processor runs `loops`.
bool RunsPixelLoops(PixelLoops loops);

// Each pixel of `row` mixed with the one of `over` at the same place, weight of `over` 0..256.
void MixRows(std::uint32_t* row, const std::uint32_t* over, int count, std::uint32_t weight,
             PixelLoops loops = FastestPixelLoops());

// Where a place of width × height pixels takes its pixels from a view of a picture: for each
// column and row, the picture's two nearest columns (rows) and the weight of the second, so that
// the view fills the place filtered between pixels: the two rows mixed first, then the two
// columns of that mix. A view of the place's size at whole pixels is a plain copy. Loops the
// processor does not run give way to the portable ones.
class ViewSampler {
public:
    ViewSampler(const Surface& picture, const PanView& view, int width, int height,
                PixelLoops loops = FastestPixelLoops());

    // Row y (0 the place's top) of the place into out[0, width). Not for two threads at once: the
    // sampler mixes the picture's rows in a row of its own.
    void FillRow(int y, std::uint32_t* out) const;

private:
    // Along one axis: the picture's pixel `first` and the one after it, weight of that one
    // 0..256. At the far edge `first` is the last but one, so that the one after it is always in
    // the picture (a picture of one pixel across has none after it).
    struct Tap {
        int first;
        std::uint32_t weight;
    };
    static std::vector<Tap> Taps(double start, double size, int count, int limit);
    // The picture's rows of `row` mixed, over the columns the place reads: a row of the picture
    // itself when it stands alone.
    const std::uint32_t* MixedRow(const Tap& row) const;

    const Surface& picture_;
    int width_;
    PixelLoops loops_;
    int copyX_ = -1;  // the picture's column of the place's first in a plain copy; -1: filtered
    int copyY_ = 0;
    std::vector<Tap> rows_;
    std::vector<std::int32_t> columnFirsts_;
    std::vector<std::uint16_t> columnWeights_;
    // Whether each column lies one pixel after the last at the same weight: the place's row is
    // then a mix of two runs of pixels, without looking up each column.
    bool evenColumns_ = false;
    int readFrom_ = 0;  // the picture's columns the place reads, [readFrom_, readTo_]
    int readTo_ = 0;
    // The picture's width and one more, for the column after the only one, which weighs nothing.
    mutable std::vector<std::uint32_t> mixed_;
};
