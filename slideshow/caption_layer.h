// A caption laid over the show: lines of white text with a black outline at the bottom left of
// the show area, legible on white and black pictures alike. It is drawn once, when its picture
// comes, into masks of how much each pixel is text and outline; laying it over a picture is then
// a blend of those masks, cheap enough for every frame of a fade.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/cstring.h"
#include "platform/base/win_types.h"
#include "platform/gdi/surface.h"

struct CaptionLayer {
    // Where the masks lie in the show area they were made for, and that area's size.
    RECT place{0, 0, 0, 0};
    int areaWidth = 0;
    int areaHeight = 0;
    // One byte a pixel of place, rows top-down: how much of it is text (white) and outline
    // (black), 0 to 255.
    std::vector<std::uint8_t> text;
    std::vector<std::uint8_t> outline;

    bool Empty() const { return place.left >= place.right || place.top >= place.bottom; }
};

// The caption's lines at the bottom left of a W × H show area, the last line lowest: the text
// `lineHeight` pixels high, a line too wide for the area cut short with "…", and lines that would
// reach above `clearTop` (the bottom of a line drawn at the area's top) left out from the first
// on. Empty lines are skipped; empty without lines, or without a way to draw text.
CaptionLayer MakeCaptionLayer(const std::vector<CString>& lines, int W, int H, int lineHeight,
                              int clearTop);

// The caption's pixel height in a W × H show area: a 36th of its height, never under 8.
int CaptionLineHeight(int W, int H);

// Lays the caption's part on row y of its area over `row`, which holds that row's pixels from
// column `left` of the area on, `width` of them.
void BlendCaptionRow(const CaptionLayer& caption, int y, std::uint32_t* row, int left, int width);

// Lays the caption over the show area of `surface` whose top-left corner is (areaLeft,
// areaTop), and marks what it changed.
void BlendCaption(const CaptionLayer& caption, Surface& surface, int areaLeft, int areaTop);
