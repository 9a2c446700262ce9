#include "slideshow/show_areas.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

namespace {

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Top to bottom, then left to right; the far corner only settles areas that share a corner.
bool ReadsBefore(const RECT& a, const RECT& b) {
    return std::tie(a.top, a.left, a.bottom, a.right) < std::tie(b.top, b.left, b.bottom, b.right);
}

// The part of `monitor` that the window at `window` covers, in the window's client coordinates;
// false when they do not meet. The arithmetic is in 64 bits: a rectangle from the display may
// lie anywhere.
bool MonitorPart(const RECT& window, const RECT& monitor, RECT& part) {
    const std::int64_t left = std::max(window.left, monitor.left);
    const std::int64_t top = std::max(window.top, monitor.top);
    const std::int64_t right = std::min(window.right, monitor.right);
    const std::int64_t bottom = std::min(window.bottom, monitor.bottom);
    if (left >= right || top >= bottom)
        return false;
    part = RECT{static_cast<LONG>(left - window.left), static_cast<LONG>(top - window.top),
                static_cast<LONG>(right - window.left), static_cast<LONG>(bottom - window.top)};
    return true;
}

}  // namespace

std::vector<RECT> ShowAreas(const RECT& window, std::span<const RECT> monitors, bool everyMonitor) {
    if (!everyMonitor && monitors.size() > 1)
        monitors = monitors.first(1);
    std::vector<RECT> areas;
    for (const RECT& monitor : monitors) {
        RECT part;
        if (!MonitorPart(window, monitor, part))
            continue;
        if (std::none_of(areas.begin(), areas.end(),
                         [&](const RECT& area) { return SameRect(area, part); }))
            areas.push_back(part);
    }
    // The primary's area, when it has one, stays first.
    RECT primaryPart;
    const bool primaryShown =
        !monitors.empty() && MonitorPart(window, monitors.front(), primaryPart);
    std::sort(areas.begin() + (primaryShown ? 1 : 0), areas.end(), ReadsBefore);
    if (areas.empty())
        areas.push_back(RECT{0, 0, window.right - window.left, window.bottom - window.top});
    return areas;
}

UINT ShowBeatOffset(int show, int shows, UINT intervalMs) {
    if (show <= 0 || show >= shows)
        return 0;
    return static_cast<UINT>(static_cast<std::uint64_t>(intervalMs) * static_cast<unsigned>(show) /
                             static_cast<unsigned>(shows));
}
