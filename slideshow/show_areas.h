// Where the shows of one window lie when the window spans several monitors, and when each of
// them changes its picture.
#pragma once

#include <span>
#include <vector>

#include "platform/base/win_types.h"

// The show areas of a top-level window at `window` (screen coordinates) over `monitors` (screen
// coordinates, the primary first), in the window's client coordinates and never outside it.
// Without everyMonitor: the primary monitor's part of the window alone. With it: one area per
// monitor that meets the window, clipped to the window; monitors that show the same part (a
// mirror) give it once, overlapping ones each their own; the primary's comes first, the others
// top to bottom, then left to right. Where no monitor meets the window (or none is given) the
// whole window is the one area, so there is always at least one.
std::vector<RECT> ShowAreas(const RECT& window, std::span<const RECT> monitors, bool everyMonitor);

// How long after the first show the show `show` of `shows` changes its picture, for shows that
// change every intervalMs: spread evenly over one interval, so that they do not all change at
// once. The first show (and a show out of range) starts at once.
UINT ShowBeatOffset(int show, int shows, UINT intervalMs);
