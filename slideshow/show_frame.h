// A picture made ready for a moving show, on the reading thread: drawn once at the size and place
// the show gives it, in the surface's pixel format, with the path it moves along. Showing it is
// then a copy (scaled, when it zooms) and a blend, never a decode or a palette lookup.
#pragma once

#include "platform/base/win_types.h"
#include "platform/gdi/surface.h"
#include "slideshow/caption_layer.h"
#include "slideshow/pan_path.h"

class CImageFile;

// Where and how a picture is shown in a W × H show area.
struct FrameLayout {
    int areaWidth = 0;
    int areaHeight = 0;
    bool preview = false;  // fitted to the area, larger or smaller (the preview's rule)
    bool fit = false;      // a picture larger than the area shrunk to fit it
    int dispMode = 0;      // the placement code (placement.h)
    bool pan = false;
    int durationMs = 0;  // how long the picture moves: its interval and the fade after it
    COLORREF background = 0;
};

struct ShowFrame {
    // The part of the drawn picture the show can reach, 0 × 0 for a picture without pixels.
    Surface pixels;
    // The show area the frame was made for, and the rectangle of it the picture fills.
    int areaWidth = 0;
    int areaHeight = 0;
    RECT target{};
    // The picture's drawn size, of which the target may show a part.
    int drawnWidth = 0;
    int drawnHeight = 0;
    // What of `pixels` fills the target at the start and at the end of the picture's time, and
    // how long that time is.
    PanPath path;
    int durationMs = 0;
    // Laid over the show area with the picture, and faded with it; it stays where it is while the
    // picture moves.
    CaptionLayer caption;
};

// The size the show draws a picture at in a W × H area: fitted as the preview fits (larger or
// smaller), shrunk to fit when asked, else its own; 0 × 0 for a picture without pixels, so that
// nothing divides by its zero width or height.
void PictureDrawnSize(CImageFile& picture, bool preview, bool fit, int W, int H, int& w, int& h);

// The frame of a picture read for the show. placeRandom is the random number of a random
// placement (placement.h), panSeed the direction of the pan.
ShowFrame PrepareShowFrame(CImageFile& picture, const FrameLayout& layout, int placeRandom,
                           unsigned panSeed);
