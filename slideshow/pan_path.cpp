#include "slideshow/pan_path.h"

#include <algorithm>
#include <cmath>

namespace {

PanView Between(const PanView& a, const PanView& b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.width + (b.width - a.width) * t,
            a.height + (b.height - a.height) * t};
}

// The farthest any corner of the view moves from a to b, in pixels of the place it fills (of
// still's size): a view narrower than the place is magnified, and so is its motion.
double CornerTravel(const PanView& a, const PanView& b, const PanView& still) {
    const double dx = std::max(std::abs(b.x - a.x), std::abs(b.x + b.width - a.x - a.width));
    const double dy = std::max(std::abs(b.y - a.y), std::abs(b.y + b.height - a.y - a.height));
    const double magnify = std::max(still.width / std::min(a.width, b.width),
                                    still.height / std::min(a.height, b.height));
    return std::hypot(dx, dy) * magnify;
}

// The zoomed view: kPanLeastPart of the picture, in one corner (a portrait keeps the top).
PanView ZoomedView(int w, int h, unsigned corner, bool portrait) {
    const double zw = w * kPanLeastPart;
    const double zh = h * kPanLeastPart;
    const double right = (corner & 1u) != 0 ? w - zw : 0;
    const double bottom = portrait || (corner & 2u) == 0 ? 0 : h - zh;
    return {right, bottom, zw, zh};
}

// A view of still's size moved to the far end of each axis the picture overflows; the direction
// along x by the seed, down along y except for a portrait, which keeps its top: overflowing only
// downwards, it zooms in about the middle of its top edge instead.
PanView AcrossView(int w, int h, const PanView& still, unsigned seed, bool portrait,
                   PanView* start) {
    *start = still;
    PanView end = still;
    if (portrait && still.width >= w) {
        start->y = 0;
        // No closer than keeps the top third whole, where the place can hold it.
        const double third = h / 3.0;
        const double part = still.height > third
                                ? std::max(kPanLeastPart, third / still.height)
                                : kPanLeastPart;
        const double zw = still.width * part;
        return PanView{still.x + (still.width - zw) / 2, 0, zw, still.height * part};
    }
    if (still.width < w) {
        const bool rightwards = (seed & 1u) == 0;
        start->x = rightwards ? 0 : w - still.width;
        end.x = rightwards ? w - still.width : 0;
    }
    if (still.height < h) {
        start->y = 0;
        end.y = portrait ? 0 : h - still.height;
    }
    return end;
}

}  // namespace

PanPath PlanPan(int w, int h, const PanView& still, int durationMs, unsigned seed) {
    if (w <= 0 || h <= 0 || still.width <= 0 || still.height <= 0 || durationMs <= 0)
        return {still, still};
    const bool portrait = h > w;
    const bool whole = still.width >= w && still.height >= h;
    PanView start;
    PanView end;
    if (whole) {
        start = PanView{0, 0, static_cast<double>(w), static_cast<double>(h)};
        end = ZoomedView(w, h, (seed >> 1) % 4, portrait);
    } else {
        end = AcrossView(w, h, still, seed, portrait, &start);
    }
    // Shortened towards the start, the path keeps every view inside the picture and at least
    // kPanLeastPart of it: both are convex.
    const double allowed = kPanPixelsPerSecond * durationMs / 1000.0;
    const double travel = CornerTravel(start, end, still);
    if (travel > allowed)
        end = Between(start, end, allowed / travel);
    // A whole picture zooms in on odd seeds' halves, out on the others.
    if (whole && ((seed >> 3) + seed) % 2 == 1)
        return {end, start};
    return {start, end};
}

PanView PanAt(const PanPath& path, double t) {
    return Between(path.from, path.to, std::clamp(t, 0.0, 1.0));
}
