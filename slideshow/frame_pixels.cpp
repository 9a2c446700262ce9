#include "slideshow/frame_pixels.h"

#include <algorithm>
#include <cmath>

void MixRows(std::uint32_t* row, const std::uint32_t* over, int count, std::uint32_t weight) {
    for (int i = 0; i < count; ++i)
        row[i] = MixPixels(row[i], over[i], weight);
}

namespace {

bool Whole(double value) {
    return value == std::floor(value);
}

}  // namespace

ViewSampler::ViewSampler(const Surface& picture, const PanView& view, int width, int height)
    : picture_(picture), width_(width) {
    if (view.width == width && view.height == height && Whole(view.x) && Whole(view.y) &&
        view.x >= 0 && view.y >= 0 && view.x + width <= picture.width &&
        view.y + height <= picture.height) {
        copyX_ = static_cast<int>(view.x);
        copyY_ = static_cast<int>(view.y);
        return;
    }
    columns_ = Taps(view.x, view.width, width, picture.width);
    rows_ = Taps(view.y, view.height, height, picture.height);
}

// The centre of each place pixel, taken back into the picture; outside the picture's pixel
// centres the edge pixel stands alone.
std::vector<ViewSampler::Tap> ViewSampler::Taps(double start, double size, int count, int limit) {
    std::vector<Tap> taps(static_cast<std::size_t>(std::max(count, 0)));
    const double step = count > 0 ? size / count : 0;
    for (int i = 0; i < count; ++i) {
        const double at = start + (i + 0.5) * step - 0.5;
        const double below = std::floor(at);
        int first = static_cast<int>(below);
        auto weight = static_cast<std::uint32_t>(std::lround((at - below) * 256));
        int second = first + 1;
        if (weight == 256) {
            first = second;
            weight = 0;
        }
        if (first < 0) {
            first = second = 0;
            weight = 0;
        } else if (second >= limit) {
            first = second = std::max(limit - 1, 0);
            weight = 0;
        }
        taps[static_cast<std::size_t>(i)] = Tap{first, second, weight};
    }
    return taps;
}

void ViewSampler::FillRow(int y, std::uint32_t* out) const {
    if (copyX_ >= 0) {
        const std::uint32_t* from = picture_.Row(copyY_ + y) + copyX_;
        std::copy(from, from + width_, out);
        return;
    }
    const Tap& row = rows_[static_cast<std::size_t>(y)];
    const std::uint32_t* upper = picture_.Row(row.first);
    const std::uint32_t* lower = picture_.Row(row.second);
    for (int i = 0; i < width_; ++i) {
        const Tap& c = columns_[static_cast<std::size_t>(i)];
        const std::uint32_t top = MixPixels(upper[c.first], upper[c.second], c.weight);
        if (row.weight == 0) {
            out[i] = top;
            continue;
        }
        const std::uint32_t bottom = MixPixels(lower[c.first], lower[c.second], c.weight);
        out[i] = MixPixels(top, bottom, row.weight);
    }
}
