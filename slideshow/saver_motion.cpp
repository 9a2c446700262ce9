// The moving show: frames prepared on the reading thread, faded and panned on the clock, drawn one
// each time the screen is ready for one, while anything moves; between pictures that stand still
// nothing runs.
#include <chrono>

#include "imagelib/image_file.h"
#include "platform/window/paint_dc.h"
#include "slideshow/placement.h"
#include "slideshow/saver_wnd.h"
#include "slideshow/show_reading.h"

namespace {

std::int64_t SteadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

bool CSaverWnd::UseFrameLayout(int W, int H) {
    if (!composer) {
        composer = std::make_unique<ShowComposer>(settings.fade, settings.bgColor);
        clock = &SteadyMilliseconds;
    }
    if (W == frameAreaWidth && H == frameAreaHeight)
        return false;
    frameAreaWidth = W;
    frameAreaHeight = H;
    ::UseFrameLayout(reader, 0, ShowFrameLayout(settings, isPreview, W, H));
    return true;
}

bool CSaverWnd::ShowFrameRead() {
    std::unique_ptr<ShowFrame> frame = reader.TakeFrame();
    if (!frame)
        return false;
    ReleaseListing();
    imagePending = false;
    drawnWidth = frame->drawnWidth;
    drawnHeight = frame->drawnHeight;
    if (settings.caption)
        frame->caption = MakeCaption(frame->areaWidth, frame->areaHeight);
    composer->Show(std::move(*frame), clock());
    SetTimer(SAVER_TIMER_ID, TimerInterval(settings.waitSec), nullptr);
    RequestFrame();
    return true;
}

LRESULT CSaverWnd::OnFrameDue(WPARAM, LPARAM) {
    if (!composer)
        return 0;
    InvalidateRect(&showArea, FALSE);
    for (const auto& show : monitorShows)
        InvalidateRect(&show->Area(), FALSE);
    framePaint = true;
    UpdateWindow();
    framePaint = false;
    // Asked of the moment drawn, not of the clock now: a frame drawn just before a fade's end is
    // followed by the one that shows its end.
    bool moving = composer->Moving(drawnAt);
    for (const auto& show : monitorShows)
        moving = moving || show->Moving(monitorsDrawnAt);
    if (moving)
        RequestFrame();
    return 0;
}

void CSaverWnd::PaintMovingShow(CDC& dc) {
    const int W = showArea.right - showArea.left;
    const int H = showArea.bottom - showArea.top;
    if (!composer->HasFrame()) {
        dc.FillSolidRect(&showArea, settings.bgColor);
        if (!imagePending && !listingPending)
            DrawNoPictureMessage(W, H);
        return;
    }
    drawnAt = clock();
    // A frame changes only the pictures' places, unless a line is drawn over them; any other
    // paint may find anything in the window.
    const bool whole = !framePaint || settings.info;
    composer->Render(*dc.m_hDC->surface, showArea, drawnAt, whole);
    if (settings.info)
        DrawInfoLine(W, H, drawnWidth, drawnHeight);
}
