#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "slideshow/saver_wnd.h"

namespace {

// The classic C generator gives 0 to 32767, so the slot fill below reaches this many slots.
constexpr int kClassicRandomRange = 32768;

// The scale step of the preview fit: single precision, 0.00999999977648258209228515625.
constexpr float kPercentStep = 0.01f;

// Step i puts i into a free slot drawn at random, drawing again while the slot is taken.
void FillRandomSlots(int* order, int count) {
    for (int k = 0; k < count; ++k)
        order[k] = -1;
    for (int i = 0; i < count; ++i) {
        int slot = std::rand() % count;
        while (order[slot] != -1)
            slot = std::rand() % count;
        order[slot] = i;
    }
}

// 60 random bits from the same generator: 15 bits a call is what every C library guarantees.
std::uint64_t WideRandom() {
    std::uint64_t value = 0;
    for (int part = 0; part < 4; ++part) {
        value = (value << 15) | static_cast<std::uint64_t>(std::rand() & 0x7FFF);
    }
    return value;
}

// Beyond the classic range the slot fill could never reach the high slots; a Fisher-Yates
// shuffle on wide draws gives every permutation in one pass.
void ShuffleWide(int* order, int count) {
    for (int k = 0; k < count; ++k)
        order[k] = k;
    for (int i = count - 1; i > 0; --i) {
        auto j = static_cast<int>(WideRandom() % static_cast<std::uint64_t>(i + 1));
        std::swap(order[i], order[j]);
    }
}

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

void CSaverWnd::MakeShowOrder() {
    delete[] order;
    order = nullptr;
    int count = fileList.GetCount();
    if (count <= 0)
        return;
    order = new int[static_cast<std::size_t>(count)];
    if (count <= kClassicRandomRange) {
        FillRandomSlots(order, count);
    } else {
        ShuffleWide(order, count);
    }
}

int CSaverWnd::TakeNextPosition() {
    int step = cursor;
    int position = (dispTurn == DISP_TURN_RANDOM && order) ? order[step] : step;
    cursor = step + 1 < fileList.GetCount() ? step + 1 : 0;
    return position;
}

// The percentages pw and ph say how much of the picture fits across and down; the order and the
// precision of each step decide the last pixel, so they stay exactly as they are.
void CSaverWnd::FitToPreview(int iw, int ih, int W, int H, int& w, int& h) {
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

void CSaverWnd::PlaceImage(int W, int H, int w, int h, int& x, int& y) const {
    int r = dispMode == DISP_MODE_RANDOM ? std::rand() : 0;
    PlaceImage(dispMode, r, W, H, w, h, x, y);
}

void CSaverWnd::PlaceImage(int dispMode, int r, int W, int H, int w, int h, int& x, int& y) {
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
