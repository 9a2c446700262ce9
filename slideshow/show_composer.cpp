#include "slideshow/show_composer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "slideshow/frame_pixels.h"

namespace {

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
    : fadeMs_(std::max(fadeMs, 0)), background_(SurfacePixel(background)) {}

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
    drawnSurface_ = nullptr;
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

namespace {

bool Empty(const RECT& r) {
    return r.left >= r.right || r.top >= r.bottom;
}

RECT Union(const RECT& a, const RECT& b) {
    if (Empty(a))
        return b;
    if (Empty(b))
        return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

}  // namespace

// A layer's place in an area of W × H (empty without pixels) and its view at now.
ShowComposer::Placed ShowComposer::Place(const Layer* layer, int W, int H, std::int64_t now) {
    Placed placed;
    if (!layer || layer->frame.pixels.width <= 0 || layer->frame.pixels.height <= 0)
        return placed;
    const ShowFrame& frame = layer->frame;
    RECT place = PlacedTarget(frame, W, H);
    place.left = std::clamp<LONG>(place.left, 0, W);
    place.right = std::clamp<LONG>(place.right, place.left, W);
    place.top = std::clamp<LONG>(place.top, 0, H);
    place.bottom = std::clamp<LONG>(place.bottom, place.top, H);
    const double t =
        frame.durationMs > 0 ? static_cast<double>(now - layer->start) / frame.durationMs : 1;
    placed.place = place;
    placed.view = PanAt(frame.path, t);
    if (!frame.caption.Empty() && frame.caption.areaWidth == W && frame.caption.areaHeight == H)
        placed.caption = &frame.caption;
    return placed;
}

RECT ShowComposer::Placed::Covered() const {
    return caption ? Union(place, caption->place) : place;
}

// Outside the places of the frames drawn now and last time, the area holds the background
// already, unless the caller says it may hold anything (whole).
void ShowComposer::Render(Surface& surface, const RECT& area, std::int64_t now, bool whole) {
    const RECT clipped{std::max<LONG>(area.left, 0), std::max<LONG>(area.top, 0),
                       std::min<LONG>(area.right, surface.width),
                       std::min<LONG>(area.bottom, surface.height)};
    if (Empty(clipped))
        return;
    const int W = clipped.right - clipped.left;
    const int H = clipped.bottom - clipped.top;
    const std::uint32_t weight = FadeWeight(now);
    if (weight >= 256)
        previous_.reset();
    const Placed under = Place(weight >= 256 ? current_.get() : previous_.get(), W, H, now);
    const Placed over = weight >= 256 ? Placed{} : Place(current_.get(), W, H, now);
    const RECT places = Union(under.Covered(), over.Covered());
    const bool sameArea = std::memcmp(&clipped, &drawnArea_, sizeof clipped) == 0 &&
                          &surface == drawnSurface_;
    const RECT region = whole || !sameArea ? RECT{0, 0, W, H} : Union(places, drawnPlaces_);
    drawnArea_ = clipped;
    drawnSurface_ = &surface;
    drawnPlaces_ = places;
    if (Empty(region))
        return;
    const Origin origin{&surface, clipped.left, clipped.top};
    DrawRows(weight >= 256 ? current_.get() : previous_.get(), under, region, origin, false, 0);
    if (weight < 256) {
        // Where neither frame has pixels both are background: nothing to mix there.
        RECT mixed = places;
        mixed.left = std::max(mixed.left, region.left);
        mixed.right = std::min(mixed.right, region.right);
        if (!Empty(mixed))
            DrawRows(current_.get(), over, mixed, origin, true, weight);
    }
    surface.MarkChanged(clipped.left + region.left, clipped.top + region.top,
                        clipped.left + region.right, clipped.top + region.bottom);
}

// Rows of `region` (area coordinates) as `layer` alone shows them, its caption laid over its
// picture, or mixed over what they hold; the layer's place lies within the region or outside its
// columns.
void ShowComposer::DrawRows(const Layer* layer, const Placed& placed, const RECT& region,
                            const Origin& origin, bool mixed, std::uint32_t weight) {
    const RECT& place = placed.place;
    const int placeWidth = place.right - place.left;
    const ViewSampler sampler(layer ? layer->frame.pixels : *origin.surface, placed.view,
                              placeWidth, place.bottom - place.top);
    const int width = region.right - region.left;
    const int from = std::clamp<int>(place.left, region.left, region.right);
    const int to = std::clamp<int>(place.right, from, region.right);
    if (mixed)
        row_.resize(static_cast<std::size_t>(width));
    for (int y = region.top; y < region.bottom; ++y) {
        std::uint32_t* target = origin.surface->Row(origin.top + y) + origin.left + region.left;
        std::uint32_t* out = mixed ? row_.data() : target;
        if (y < place.top || y >= place.bottom || placeWidth == 0) {
            std::fill(out, out + width, background_);
        } else {
            std::fill(out, out + (from - region.left), background_);
            sampler.FillRow(y - place.top, out + (place.left - region.left));
            std::fill(out + (to - region.left), out + width, background_);
        }
        if (placed.caption)
            BlendCaptionRow(*placed.caption, y, out, region.left, width);
        if (mixed)
            MixRows(target, out, width, weight);
    }
}
