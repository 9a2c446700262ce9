// The pan's path: where it goes, and the limits it keeps at every moment.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "slideshow/pan_path.h"

namespace {

struct PanCase {
    const char* name;
    int w, h;        // the drawn picture
    PanView still;   // what the show shows of it without motion
    int durationMs;
};

const PanCase kCases[] = {
    {"landscape shown whole", 1600, 1000, {0, 0, 1600, 1000}, 7000},
    {"landscape, a short time", 1600, 1000, {0, 0, 1600, 1000}, 1000},
    {"portrait shown whole", 600, 1000, {0, 0, 600, 1000}, 7000},
    {"small preview", 120, 90, {0, 0, 120, 90}, 3000},
    {"wider than its place", 4000, 1000, {1040, 0, 1920, 1000}, 7000},
    {"taller than its place", 1500, 3000, {0, 960, 1500, 1080}, 7000},
    {"larger both ways", 4000, 3000, {1040, 960, 1920, 1080}, 12000},
};

constexpr double kEpsilon = 1e-6;

// Every view of the path at 60 frames a second, for each of several seeds.
template <typename Check>
void ForEveryFrame(const PanCase& c, Check check) {
    for (unsigned seed = 0; seed < 16; ++seed) {
        const PanPath path = PlanPan(c.w, c.h, c.still, c.durationMs, seed);
        const int frames = c.durationMs * 60 / 1000;
        for (int f = 0; f <= frames; ++f)
            check(seed, path, PanAt(path, static_cast<double>(f) / frames), f, frames);
    }
}

TEST(PanPath, EveryViewLiesInThePictureAndKeepsThreeQuartersOfIt) {
    for (const PanCase& c : kCases) {
        const bool whole = c.still.width >= c.w && c.still.height >= c.h;
        ForEveryFrame(c, [&](unsigned seed, const PanPath&, const PanView& v, int, int) {
            SCOPED_TRACE(testing::Message() << c.name << ", seed " << seed);
            EXPECT_GE(v.x, -kEpsilon);
            EXPECT_GE(v.y, -kEpsilon);
            EXPECT_LE(v.x + v.width, c.w + kEpsilon);
            EXPECT_LE(v.y + v.height, c.h + kEpsilon);
            // The view fills the place without stretching the picture.
            EXPECT_NEAR(v.width / v.height, c.still.width / c.still.height, 1e-9);
            if (whole) {
                EXPECT_GE(v.width, kPanLeastPart * c.w - kEpsilon);
                EXPECT_GE(v.height, kPanLeastPart * c.h - kEpsilon);
            } else if (c.h <= c.w || c.still.width < c.w) {
                EXPECT_DOUBLE_EQ(v.width, c.still.width);  // its own scale
                EXPECT_DOUBLE_EQ(v.height, c.still.height);
            } else {
                EXPECT_GE(v.width, kPanLeastPart * c.still.width - kEpsilon);
            }
        });
    }
}

TEST(PanPath, APortraitKeepsItsTopThirdInView) {
    for (const PanCase& c : kCases) {
        if (c.h <= c.w)
            continue;
        ForEveryFrame(c, [&](unsigned seed, const PanPath&, const PanView& v, int, int) {
            SCOPED_TRACE(testing::Message() << c.name << ", seed " << seed);
            EXPECT_LE(v.y, kEpsilon);
            EXPECT_GE(v.y + v.height, c.h / 3.0);
        });
    }
}

// Seen in a place of still's size at 60 frames a second, no corner of the view jumps.
TEST(PanPath, NoCornerMovesMoreThanTwoPixelsAFrame) {
    for (const PanCase& c : kCases) {
        PanView last;
        ForEveryFrame(c, [&](unsigned seed, const PanPath&, const PanView& v, int f, int) {
            if (f > 0) {
                const double scale = c.still.width / v.width;
                const double moved = std::max({std::abs(v.x - last.x),
                                               std::abs(v.x + v.width - last.x - last.width),
                                               std::abs(v.y - last.y),
                                               std::abs(v.y + v.height - last.y - last.height)});
                EXPECT_LE(moved * scale, 2.0) << c.name << ", seed " << seed << ", frame " << f;
            }
            last = v;
        });
    }
}

TEST(PanPath, EveryPictureMovesAndTheNextOneOtherwise) {
    for (const PanCase& c : kCases) {
        for (unsigned seed = 0; seed < 8; ++seed) {
            const PanPath path = PlanPan(c.w, c.h, c.still, c.durationMs, seed);
            EXPECT_FALSE(path.from == path.to) << c.name << ", seed " << seed;
        }
    }
    // A landscape shown whole has four corners and two ways to zoom: no two in a row alike.
    const PanCase& c = kCases[0];
    for (unsigned seed = 0; seed < 16; ++seed) {
        const PanPath path = PlanPan(c.w, c.h, c.still, c.durationMs, seed);
        const PanPath next = PlanPan(c.w, c.h, c.still, c.durationMs, seed + 1);
        EXPECT_FALSE(path.from == next.from && path.to == next.to) << "seed " << seed;
    }
}

// A landscape over a long time zooms in all the way: from the whole picture at its start to the
// top-left three quarters at its end, halfway between them at its middle.
TEST(PanPath, ALongZoomGoesFromTheWholeToThreeQuartersAboutACorner) {
    const PanPath path = PlanPan(1600, 1000, {0, 0, 1600, 1000}, 60000, 0);
    EXPECT_EQ(PanAt(path, 0), (PanView{0, 0, 1600, 1000}));
    EXPECT_EQ(PanAt(path, 0.5), (PanView{0, 0, 1400, 875}));
    EXPECT_EQ(PanAt(path, 1), (PanView{0, 0, 1200, 750}));
    EXPECT_EQ(PanAt(path, 2), PanAt(path, 1));  // clamped
}

// Overflowing its place, a picture moves at its own scale towards the other end, only as far as
// the speed allows in its time.
TEST(PanPath, ALargePictureMovesAcrossAtItsOwnScale) {
    const PanView still{1040, 0, 1920, 1000};
    const PanPath path = PlanPan(4000, 1000, still, 5000, 0);
    EXPECT_EQ(path.from, (PanView{0, 0, 1920, 1000}));
    EXPECT_NEAR(path.to.x, kPanPixelsPerSecond * 5, 1e-9);
    EXPECT_EQ(path.to.y, 0);
}

TEST(PanPath, NothingToMoveStandsStill) {
    const PanView still{0, 0, 100, 50};
    for (const auto& [w, h, ms] : {std::tuple{0, 50, 1000}, {100, 0, 1000}, {100, 50, 0}}) {
        const PanPath path = PlanPan(w, h, still, ms, 3);
        EXPECT_EQ(path.from, still);
        EXPECT_EQ(path.to, still);
    }
}

}  // namespace
