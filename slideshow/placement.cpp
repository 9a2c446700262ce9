#include "slideshow/placement.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/window/timers.h"
#include "settings/saver_settings.h"

namespace {

// The scale step of the preview fit: single precision, 0.00999999977648258209228515625.
constexpr float kPercentStep = 0.01f;

int TruncateToInt(double value) {
    if (std::isnan(value))
        return 0;
    if (value >= 2147483648.0)
        return INT_MAX;
    if (value <= -2147483649.0)
        return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

// The percentages pw and ph say how much of the picture fits across and down; the order and the
// precision of each step decide the last pixel, so they stay exactly as they are.
void FitToPreview(int iw, int ih, int W, int H, int& w, int& h) {
    if (iw <= 0 || ih <= 0) {
        w = 0;
        h = 0;
        return;
    }
    const double s = kPercentStep;
    double a = iw * s;
    double b = ih * s;
    double pw = 100 - (static_cast<double>(iw) - W) / a;
    float ph = static_cast<float>(100 - (static_cast<double>(ih) - H) / b);
    double hw = pw * b;
    if (hw > H) {
        w = TruncateToInt(ph * a);
        h = H;
    } else {
        w = W;
        h = TruncateToInt(static_cast<float>(hw));
    }
}

void PlaceImage(int dispMode, int r, int W, int H, int w, int h, int& x, int& y) {
    int dx = W - w;
    int dy = H - h;
    switch (dispMode) {
        case DISP_MODE_CENTER:
            x = dx / 2;
            y = dy / 2;
            break;
        case DISP_MODE_RANDOM:  // a picture larger than the window keeps its far edge in view
            x = dx > 0 ? r % dx : dx;
            y = dy > 0 ? r % dy : dy;
            break;
        default:
            x = 0;
            y = 0;
            break;
    }
}

UINT TimerInterval(int waitSec) {
    if (waitSec < 1)
        return 1000;
    const std::int64_t milliseconds = std::int64_t{waitSec} * 1000;
    return milliseconds > USER_TIMER_MAXIMUM ? USER_TIMER_MAXIMUM : static_cast<UINT>(milliseconds);
}

int PlacementRandom(int dispMode) {
    return dispMode == DISP_MODE_RANDOM ? std::rand() : 0;
}
