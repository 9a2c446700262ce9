/*
 * Turns a decoded picture into a frame of the moving show. PictureDrawnSize gives the size the
 * picture is drawn at for the preview, a fitted show or its own size. PrepareShowFrame places that
 * size in the layout's area and clips the place to the area. It then plans a pan (or a still path)
 * over the visible part, draws only the pixels that path reaches, and rebases the path onto those
 * pixels.
 */
#include "slideshow/show_frame.h"

#include <algorithm>
#include <cmath>

#include "imagelib/image_file.h"
#include "imagelib/image_impl.h"
#include "imagelib/picture_fit.h"
#include "platform/gdi/dc.h"
#include "slideshow/placement.h"

namespace {

// The whole pixels a path's views touch, with the one beyond each edge that filtering reads when
// the view moves.
RECT ReachedPixels(const PanPath& path, int w, int h) {
    // A still path reads no neighbour; a moving one reads one pixel past each edge, clamped to the
    // drawn w × h.
    const int margin = path.from == path.to ? 0 : 1;
    const auto low = [](double a, double b) { return static_cast<int>(std::floor(std::min(a, b))); };
    const auto high = [](double a, double b) { return static_cast<int>(std::ceil(std::max(a, b))); };
    const PanView& a = path.from;
    const PanView& b = path.to;
    return RECT{std::max(low(a.x, b.x) - margin, 0), std::max(low(a.y, b.y) - margin, 0),
                std::min(high(a.x + a.width, b.x + b.width) + margin, w),
                std::min(high(a.y + a.height, b.y + b.height) + margin, h)};
}

PanView Moved(PanView view, const RECT& by) {
    // Views are in drawn-picture coordinates; subtracting the kept part's corner makes them
    // coordinates within the kept pixels.
    view.x -= by.left;
    view.y -= by.top;
    return view;
}

// The picture drawn as the show's paint draws it (its palette, a transparent index over the
// background), of which only `part` is kept.
void DrawPart(CImageFile& picture, int w, int h, const RECT& part, COLORREF background,
              Surface& pixels) {
    pixels.Resize(part.right - part.left, part.bottom - part.top);
    MemoryDC dc(&pixels);
    // Filled first, so that a transparent index shows the background.
    dc.FillSolidRect(0, 0, pixels.width, pixels.height, background);
    CPalette* palette = picture.GetPalette();
    CPalette* previous = palette ? dc.SelectPalette(palette, TRUE) : nullptr;
    if (palette)
        dc.RealizePalette();
    // Drawing at minus the part's corner puts the kept part at the surface's origin; the rest
    // falls outside it.
    picture.StretchDraw(&dc, -part.left, -part.top, w, h, 0, 0, -1, -1);
    if (palette)
        dc.SelectPalette(previous, TRUE);
    pixels.TakeChanged();
}

}  // namespace

void PictureDrawnSize(CImageFile& picture, bool preview, bool fit, int W, int H, int& w, int& h) {
    const int iw = picture.GetWidth();
    const int ih = picture.GetHeight();
    w = 0;
    h = 0;
    // An invalid or sizeless picture leaves w and h at 0, so it is not drawn.
    if (!picture.IsValid() || iw <= 0 || ih <= 0)
        return;
    if (preview) {
        FitToPreview(iw, ih, W, H, w, h);
    } else if (fit) {
        FittedSize(iw, ih, W, H, w, h);
    } else {
        w = iw;
        h = ih;
    }
}

ShowFrame PrepareShowFrame(CImageFile& picture, const FrameLayout& layout, int placeRandom,
                           unsigned panSeed) {
    ShowFrame frame;
    frame.areaWidth = layout.areaWidth;
    frame.areaHeight = layout.areaHeight;
    frame.durationMs = layout.durationMs;
    int w = 0;
    int h = 0;
    PictureDrawnSize(picture, layout.preview, layout.fit, layout.areaWidth, layout.areaHeight, w,
                     h);
    frame.drawnWidth = w;
    frame.drawnHeight = h;
    int x = 0;
    int y = 0;
    PlaceImage(layout.dispMode, placeRandom, layout.areaWidth, layout.areaHeight, w, h, x, y);
    // The place clipped to the area: a 1200-wide picture at x = -100 in a 1000-wide area gives
    // left 0, right 1000.
    const RECT target{std::max(x, 0), std::max(y, 0), std::min(x + w, layout.areaWidth),
                      std::min(y + h, layout.areaHeight)};
    if (target.left >= target.right || target.top >= target.bottom)
        return frame;
    frame.target = target;
    // The visible part in picture coordinates: for the example above, x 100 and width 1000.
    const PanView still{static_cast<double>(target.left - x), static_cast<double>(target.top - y),
                        static_cast<double>(target.right - target.left),
                        static_cast<double>(target.bottom - target.top)};
    const PanPath path =
        layout.pan ? PlanPan(w, h, still, layout.durationMs, panSeed) : PanPath{still, still};
    const RECT part = ReachedPixels(path, w, h);
    DrawPart(picture, w, h, part, layout.background, frame.pixels);
    frame.path = PanPath{Moved(path.from, part), Moved(path.to, part)};
    return frame;
}
