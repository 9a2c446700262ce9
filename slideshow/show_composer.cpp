#include "slideshow/show_composer.h"

#include <algorithm>
#include <cmath>

#include "slideshow/frame_pixels.h"

namespace {

std::uint32_t SurfaceColor(COLORREF c) {
    return 0xFF000000u | (std::uint32_t{GetRValue(c)} << 16) | (std::uint32_t{GetGValue(c)} << 8) |
           GetBValue(c);
}

// The frame's target, its area fitted into an area of W × H (the same rectangle when the sizes
// agree).
RECT PlacedTarget(const ShowFrame& frame, int W, int H) {
    if (frame.areaWidth == W && frame.areaHeight == H)
        return frame.target;
    if (frame.areaWidth <= 0 || frame.areaHeight <= 0)
        return RECT{0, 0, 0, 0};
    const double scale = std::min(static_cast<double>(W) / frame.areaWidth,
                                  static_cast<double>(H) / frame.areaHeight);
    const double left = (W - frame.areaWidth * scale) / 2;
    const double top = (H - frame.areaHeight * scale) / 2;
    const auto at = [scale](double origin, LONG v) {
        return static_cast<LONG>(std::lround(origin + v * scale));
    };
    return RECT{at(left, frame.target.left), at(top, frame.target.top),
                at(left, frame.target.right), at(top, frame.target.bottom)};
}

}  // namespace

ShowComposer::ShowComposer(int fadeMs, COLORREF background)
    : fadeMs_(std::max(fadeMs, 0)), background_(SurfaceColor(background)) {}

void ShowComposer::Show(ShowFrame frame, std::int64_t now) {
    // Only the frame shown is kept under a new one, and only to fade from: a fade that had not
    // ended is cut short.
    previous_ = fadeMs_ > 0 ? std::move(current_) : nullptr;
    current_ = std::make_unique<Layer>(Layer{std::move(frame), now});
}

void ShowComposer::Clear() {
    current_.reset();
    previous_.reset();
    row_ = {};
}

std::uint32_t ShowComposer::FadeWeight(std::int64_t now) const {
    if (!current_ || fadeMs_ == 0 || now >= current_->start + fadeMs_)
        return 256;
    if (now <= current_->start)
        return 0;
    return static_cast<std::uint32_t>((now - current_->start) * 256 / fadeMs_);
}

bool ShowComposer::Moving(std::int64_t now) const {
    if (!current_)
        return false;
    if (FadeWeight(now) < 256)
        return true;
    const ShowFrame& frame = current_->frame;
    return !(frame.path.from == frame.path.to) && now < current_->start + frame.durationMs;
}

void ShowComposer::Render(Surface& surface, const RECT& area, std::int64_t now) {
    const RECT clipped{std::max<LONG>(area.left, 0), std::max<LONG>(area.top, 0),
                       std::min<LONG>(area.right, surface.width),
                       std::min<LONG>(area.bottom, surface.height)};
    if (clipped.left >= clipped.right || clipped.top >= clipped.bottom)
        return;
    const std::uint32_t weight = FadeWeight(now);
    if (weight >= 256) {
        previous_.reset();
        DrawRows(current_.get(), clipped, now, surface, false, 0);
    } else {
        DrawRows(previous_.get(), clipped, now, surface, false, 0);
        DrawRows(current_.get(), clipped, now, surface, true, weight);
    }
    surface.MarkChanged(clipped.left, clipped.top, clipped.right, clipped.bottom);
}

void ShowComposer::DrawRows(const Layer* layer, const RECT& area, std::int64_t now,
                            Surface& surface, bool mixed, std::uint32_t weight) {
    const int W = area.right - area.left;
    const int H = area.bottom - area.top;
    RECT place{0, 0, 0, 0};
    PanView view;
    if (layer && layer->frame.pixels.width > 0 && layer->frame.pixels.height > 0) {
        const ShowFrame& frame = layer->frame;
        place = PlacedTarget(frame, W, H);
        place.left = std::clamp<LONG>(place.left, 0, W);
        place.right = std::clamp<LONG>(place.right, place.left, W);
        place.top = std::clamp<LONG>(place.top, 0, H);
        place.bottom = std::clamp<LONG>(place.bottom, place.top, H);
        const double t =
            frame.durationMs > 0 ? static_cast<double>(now - layer->start) / frame.durationMs : 1;
        view = PanAt(frame.path, t);
    }
    const int placeWidth = place.right - place.left;
    const ViewSampler sampler(layer ? layer->frame.pixels : surface, view, placeWidth,
                              place.bottom - place.top);
    if (mixed)
        row_.resize(static_cast<std::size_t>(W));
    for (int y = 0; y < H; ++y) {
        std::uint32_t* target = surface.Row(area.top + y) + area.left;
        std::uint32_t* out = mixed ? row_.data() : target;
        if (y < place.top || y >= place.bottom || placeWidth == 0) {
            std::fill(out, out + W, background_);
        } else {
            std::fill(out, out + place.left, background_);
            sampler.FillRow(y - place.top, out + place.left);
            std::fill(out + place.right, out + W, background_);
        }
        if (mixed)
            MixRows(target, out, W, weight);
    }
}
