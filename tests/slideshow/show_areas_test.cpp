// Where a window's shows lie over the monitors, and when each changes its picture.
#include "slideshow/show_areas.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <vector>

namespace {

using Box = std::array<LONG, 4>;  // left, top, right, bottom: printable and comparable

// Turns each RECT into a Box so that EXPECT_EQ can compare whole vectors and print the boxes of
// any mismatch.
std::vector<Box> Boxes(const std::vector<RECT>& rects) {
    std::vector<Box> boxes;
    for (const RECT& r : rects)
        boxes.push_back({r.left, r.top, r.right, r.bottom});
    return boxes;
}

// One window and monitor layout, with the areas expected when every monitor is shown and when only
// the primary is; expected boxes are monitors clipped to the window and moved so the window's
// top-left is 0,0.
struct AreasCase {
    const char* name;
    RECT window;
    std::vector<RECT> monitors;  // the primary first
    // The primary comes first, then the others by top, then by left; duplicates and monitors
    // outside the window are dropped, and if none meets the window, the whole window is the one
    // area.
    std::vector<Box> everyMonitor;
    // If the primary misses the window, the whole window is expected here.
    Box primaryOnly;
};

const RECT kFullHd{0, 0, 1920, 1080};
const RECT kRightOfFullHd{1920, 0, 3840, 1080};

// In the last case, with a 32-bit LONG, the window spans -1073741824 to 1073741823, a width of
// exactly LONG max, so its clipped halves end at max/2+1 and at max without overflowing.
const AreasCase kAreasCases[] = {
    {"one monitor", kFullHd, {kFullHd}, {{0, 0, 1920, 1080}}, {0, 0, 1920, 1080}},
    {"two side by side",
     {0, 0, 3840, 1080},
     {kFullHd, kRightOfFullHd},
     {{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}},
     {0, 0, 1920, 1080}},
    {"the primary on the right",
     {-1920, 0, 1920, 1080},
     {kFullHd, {-1920, 0, 0, 1080}},
     {{1920, 0, 3840, 1080}, {0, 0, 1920, 1080}},
     {1920, 0, 3840, 1080}},
    {"different sizes, the window their bounding box",
     {0, 0, 3200, 1080},
     {kFullHd, {1920, 0, 3200, 1024}},
     {{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}},
     {0, 0, 1920, 1080}},
    {"stacked, the primary below",
     {0, -1080, 1920, 1080},
     {kFullHd, {0, -1080, 1920, 0}},
     {{0, 1080, 1920, 2160}, {0, 0, 1920, 1080}},
     {0, 1080, 1920, 2160}},
    {"the others top to bottom, then left to right",
     {-1920, 0, 5760, 2160},
     {kFullHd, {0, 1080, 1920, 2160}, {1920, 0, 5760, 1080}, {-1920, 0, 0, 1080}},
     {{1920, 0, 3840, 1080}, {0, 0, 1920, 1080}, {3840, 0, 7680, 1080}, {1920, 1080, 3840, 2160}},
     {1920, 0, 3840, 1080}},
    {"mirrored monitors count once",
     kFullHd,
     {kFullHd, kFullHd},
     {{0, 0, 1920, 1080}},
     {0, 0, 1920, 1080}},
    {"overlapping monitors each keep theirs",
     {0, 0, 3200, 1080},
     {kFullHd, {1280, 0, 3200, 1080}},
     {{0, 0, 1920, 1080}, {1280, 0, 3200, 1080}},
     {0, 0, 1920, 1080}},
    {"a monitor outside the window",
     kFullHd,
     {kFullHd, kRightOfFullHd},
     {{0, 0, 1920, 1080}},
     {0, 0, 1920, 1080}},
    {"the primary outside the window",
     kRightOfFullHd,
     {kFullHd, kRightOfFullHd},
     {{0, 0, 1920, 1080}},
     {0, 0, 1920, 1080}},
    {"a window smaller than the monitors",
     {1500, 100, 2300, 700},
     {kFullHd, kRightOfFullHd},
     {{0, 0, 420, 600}, {420, 0, 800, 600}},
     {0, 0, 420, 600}},
    {"mirrors of different sizes over a smaller window",
     {0, 0, 800, 600},
     {kFullHd, {0, 0, 1280, 1024}},
     {{0, 0, 800, 600}},
     {0, 0, 800, 600}},
    {"no monitor meets the window",
     {5000, 0, 5100, 50},
     {kFullHd},
     {{0, 0, 100, 50}},
     {0, 0, 100, 50}},
    {"no monitor known", {10, 20, 110, 70}, {}, {{0, 0, 100, 50}}, {0, 0, 100, 50}},
    {"monitors at the ends of the coordinates",
     {std::numeric_limits<LONG>::min() / 2, 0, std::numeric_limits<LONG>::max() / 2, 100},
     {{std::numeric_limits<LONG>::min(), 0, 0, 100}, {0, 0, std::numeric_limits<LONG>::max(), 100}},
     {{0, 0, std::numeric_limits<LONG>::max() / 2 + 1, 100},
      {std::numeric_limits<LONG>::max() / 2 + 1, 0, std::numeric_limits<LONG>::max(), 100}},
     {0, 0, std::numeric_limits<LONG>::max() / 2 + 1, 100}},
};

// With false, the result must always hold exactly one area.
TEST(ShowAreas, OneAreaPerDistinctMonitorWithinTheWindow) {
    for (const AreasCase& c : kAreasCases) {
        // Tags any failure inside the loop with the case's name.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Boxes(ShowAreas(c.window, c.monitors, true)), c.everyMonitor);
        EXPECT_EQ(Boxes(ShowAreas(c.window, c.monitors, false)), std::vector<Box>{c.primaryOnly});
    }
}

// Expects offsetMs equal to show times intervalMs divided by shows, rounded down.
struct BeatCase {
    int show;
    int shows;
    UINT intervalMs;
    UINT offsetMs;
};

// For example, show 1 of 3 every 10000 ms gives 3333, and 2 of 3 every 9000 ms gives 6000; a show
// below 0 or not below shows, or zero shows, gives 0 so that the show changes at once.
TEST(ShowBeatOffset, SpreadsTheShowsOverOneInterval) {
    const BeatCase cases[] = {
        {0, 1, 10000, 0},
        {0, 2, 10000, 0},
        {1, 2, 10000, 5000},
        {1, 3, 10000, 3333},
        {2, 3, 9000, 6000},
        {3, 4, 1000, 750},
        {1, 2, 0xFFFFFFFFu, 0x7FFFFFFFu},  // no overflow of show x interval
        {2, 2, 10000, 0},
        {-1, 2, 10000, 0},  // out of range: at once
        {0, 0, 10000, 0},
    };
    // The streamed text names the case, since these cases carry no name to trace.
    for (const BeatCase& c : cases) {
        EXPECT_EQ(ShowBeatOffset(c.show, c.shows, c.intervalMs), c.offsetMs)
            << c.show << " of " << c.shows << " every " << c.intervalMs;
    }
}

}  // namespace
