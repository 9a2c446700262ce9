/*
 * Paints a still picture into a show area. It selects the picture's palette if it has one, sizes
 * and places the picture through PictureDrawnSize and PlaceImage, fills the background, draws the
 * picture, and then puts the previous palette back. The caption is blended last, straight onto the
 * surface, so it lies over both the picture and the background.
 */
#include "slideshow/show_paint.h"

#include <algorithm>

#include "imagelib/image_file.h"
#include "imagelib/image_impl.h"
#include "slideshow/placement.h"
#include "slideshow/show_frame.h"

void FillAround(CDC& dc, const RECT& area, RECT keep, COLORREF color) {
    // Clamping keep into area first keeps every strip's size at zero or more. With area 0..100 and
    // keep 0..50 after keep.left -20 is clamped to 0, the left strip is 0 wide and the right one
    // 50.
    keep.left = std::clamp(keep.left, area.left, area.right);
    keep.right = std::clamp(keep.right, keep.left, area.right);
    keep.top = std::clamp(keep.top, area.top, area.bottom);
    keep.bottom = std::clamp(keep.bottom, keep.top, area.bottom);
    const int width = area.right - area.left;
    // The top and bottom strips span the whole width and the side strips only the rows between
    // them, so no pixel is filled twice.
    dc.FillSolidRect(area.left, area.top, width, keep.top - area.top, color);
    dc.FillSolidRect(area.left, keep.bottom, width, area.bottom - keep.bottom, color);
    dc.FillSolidRect(area.left, keep.top, keep.left - area.left, keep.bottom - keep.top, color);
    dc.FillSolidRect(keep.right, keep.top, area.right - keep.right, keep.bottom - keep.top, color);
}

// Selected as a background palette, the picture's palette never takes colours from another
// window's.
void PaintPicture(CDC& dc, const RECT& area, CImageFile& picture, const SaverSettings& settings,
                  bool preview, int placeRandom, const CaptionLayer* caption, int& w, int& h) {
    const int W = area.right - area.left;
    const int H = area.bottom - area.top;
    CPalette* palette = picture.GetPalette();
    CPalette* previous = nullptr;
    if (palette) {
        previous = dc.SelectPalette(palette, TRUE);
        dc.RealizePalette();
    }
    PictureDrawnSize(picture, preview, settings.fit, W, H, w, h);
    int x = 0;
    int y = 0;
    PlaceImage(settings.dispMode, placeRandom, W, H, w, h, x, y);
    // PlaceImage gives x and y relative to the area; adding the area's origin turns them into
    // device coordinates.
    x += area.left;
    y += area.top;
    const bool drawn = w > 0 && h > 0;
    // Only an image that paints its whole rectangle lets the fill skip it. Otherwise the whole
    // area is filled, so any pixel the picture leaves uncovered shows the background.
    if (drawn && picture.GetImpl()->PaintsWholeRect()) {
        FillAround(dc, area, RECT{x, y, x + w, y + h}, settings.bgColor);
    } else {
        dc.FillSolidRect(&area, settings.bgColor);
    }
    if (drawn)
        picture.StretchDraw(&dc, x, y, w, h, 0, 0, -1, -1);
    if (palette)
        dc.SelectPalette(previous, TRUE);
    if (caption)
        BlendCaption(*caption, *dc.m_hDC->surface, area.left, area.top);
}
