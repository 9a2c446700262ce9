// Painting the slideshow window: background, picture, and the texts over them.

#include "imagelib/image_file.h"
#include "platform/window/paint_dc.h"
#include "slideshow/caption_text.h"
#include "slideshow/placement.h"
#include "slideshow/saver_wnd.h"
#include "slideshow/show_frame.h"
#include "slideshow/show_paint.h"

// Over several monitors the rest of the window shows the background, also where a large picture
// or a long line drew beyond the show area, unless another monitor has a show of its own.
void CSaverWnd::OnPaint() {
    CPaintDC dc(this);
    PaintShowArea(dc);
    RECT client;
    GetClientRect(&client);
    FillAround(dc, client, showArea, settings.bgColor);
    monitorsDrawnAt = clock ? clock() : 0;
    for (const auto& show : monitorShows)
        show->Paint(dc, monitorsDrawnAt, framePaint);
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
    const CaptionLayer* shownCaption = nullptr;
    if (settings.caption) {
        if (captionStale || caption.areaWidth != W || caption.areaHeight != H)
            caption = MakeCaption(W, H);
        captionStale = false;
        shownCaption = &caption;
    }
    const int r = PlacementRandom(settings.dispMode);
    int w = 0;
    int h = 0;
    PaintPicture(dc, showArea, *image, settings, isPreview, r, shownCaption, w, h);
    if (settings.info)
        DrawInfoLine(W, H, w, h);
}

CaptionLayer CSaverWnd::MakeCaption(int W, int H) {
    const int clearTop = settings.info ? InfoLineHeight() : 0;
    return PictureCaption(reader.TakenNote(), currentName, W, H, clearTop);
}
