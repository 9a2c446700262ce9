// Painting the slideshow window: background, picture, and the texts over them.
#include <algorithm>

#include "imagelib/image_file.h"
#include "imagelib/image_impl.h"
#include "platform/window/paint_dc.h"
#include "slideshow/caption_text.h"
#include "slideshow/placement.h"
#include "slideshow/saver_wnd.h"
#include "slideshow/show_frame.h"

namespace {

// Fills `area` with the colour, except the part `keep`: in the show area, the picture about to be
// painted over it anyway (the fill is as costly as the picture's drawing, and a full-screen
// picture needs none of it); in the window, the show area.
void FillAround(CDC& dc, const RECT& area, RECT keep, COLORREF color) {
    keep.left = std::clamp(keep.left, area.left, area.right);
    keep.right = std::clamp(keep.right, keep.left, area.right);
    keep.top = std::clamp(keep.top, area.top, area.bottom);
    keep.bottom = std::clamp(keep.bottom, keep.top, area.bottom);
    const int width = area.right - area.left;
    dc.FillSolidRect(area.left, area.top, width, keep.top - area.top, color);
    dc.FillSolidRect(area.left, keep.bottom, width, area.bottom - keep.bottom, color);
    dc.FillSolidRect(area.left, keep.top, keep.left - area.left, keep.bottom - keep.top, color);
    dc.FillSolidRect(keep.right, keep.top, area.right - keep.right, keep.bottom - keep.top, color);
}

}  // namespace

// Over several monitors the show is the primary one's: the rest of the window shows the
// background, also where a large picture or a long line drew beyond the show area.
void CSaverWnd::OnPaint() {
    CPaintDC dc(this);
    PaintShowArea(dc);
    RECT client;
    GetClientRect(&client);
    FillAround(dc, client, showArea, settings.bgColor);
}

void CSaverWnd::PaintShowArea(CDC& dc) {
    if (composer) {
        PaintMovingShow(dc);
        return;
    }
    const int W = showArea.right - showArea.left;
    const int H = showArea.bottom - showArea.top;
    if (!image) {
        // A picture still being read, or a list still being made, shows as the background alone
        // until it arrives.
        dc.FillSolidRect(&showArea, settings.bgColor);
        if (!imagePending && !listingPending)
            DrawNoPictureMessage(W, H);
        return;
    }
    // Selected as a background palette, the picture's palette never takes colours from another
    // window's.
    CPalette* palette = image->GetPalette();
    CPalette* previous = nullptr;
    if (palette) {
        previous = dc.SelectPalette(palette, TRUE);
        dc.RealizePalette();
    }
    int w = 0;
    int h = 0;
    DrawnSize(W, H, w, h);
    int x = 0;
    int y = 0;
    PlaceImage(W, H, w, h, x, y);
    x += showArea.left;
    y += showArea.top;
    const bool drawn = w > 0 && h > 0;
    if (drawn && image->GetImpl()->PaintsWholeRect()) {
        FillAround(dc, showArea, RECT{x, y, x + w, y + h}, settings.bgColor);
    } else {
        dc.FillSolidRect(&showArea, settings.bgColor);
    }
    if (drawn)
        image->StretchDraw(&dc, x, y, w, h, 0, 0, -1, -1);
    if (palette)
        dc.SelectPalette(previous, TRUE);
    if (settings.caption) {
        if (captionStale || caption.areaWidth != W || caption.areaHeight != H)
            caption = MakeCaption(W, H);
        captionStale = false;
        BlendCaption(caption, *dc.m_hDC->surface, showArea.left, showArea.top);
    }
    if (settings.info)
        DrawInfoLine(W, H, w, h);
}

CaptionLayer CSaverWnd::MakeCaption(int W, int H) {
    const int clearTop = settings.info ? InfoLineHeight() : 0;
    return MakeCaptionLayer({reader.TakenNote(), CaptionFolder(currentName)}, W, H,
                            CaptionLineHeight(W, H), clearTop);
}

void CSaverWnd::DrawnSize(int W, int H, int& w, int& h) {
    PictureDrawnSize(*image, isPreview, settings.fit, W, H, w, h);
}
