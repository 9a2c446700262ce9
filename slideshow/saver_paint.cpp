// Painting the slideshow window: background, picture, and the texts over them.
#include "imagelib/image_file.h"
#include "slideshow/saver_wnd.h"

void CSaverWnd::OnPaint() {
    CPaintDC dc(this);
    RECT client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, bgColor);
    const int W = wndRect.right - wndRect.left;
    const int H = wndRect.bottom - wndRect.top;
    if (!image) {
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
    if (w > 0 && h > 0)
        image->StretchDraw(&dc, x, y, w, h, 0, 0, -1, -1);
    if (palette)
        dc.SelectPalette(previous, TRUE);
    if (info)
        DrawInfoLine(W, H, w, h);
}

// A picture that could not be read has no pixels: it is drawn at no size at all, so nothing below
// divides by its zero width or height.
void CSaverWnd::DrawnSize(int W, int H, int& w, int& h) {
    const int iw = image->GetWidth();
    const int ih = image->GetHeight();
    if (!image->IsValid() || iw <= 0 || ih <= 0) {
        w = 0;
        h = 0;
    } else if (isPreview) {
        FitToPreview(iw, ih, W, H, w, h);
    } else {
        w = iw;
        h = ih;
    }
}
