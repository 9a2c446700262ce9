#include "imagelib/pixel_rows.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(SwapRedBlue, ExchangesTheOuterBytesOfWholeGroupsOnly) {
    struct Case {
        int length;
        std::vector<BYTE> after;
    };
    const Case cases[] = {
        {8, {3, 2, 1, 6, 5, 4, 7, 8}}, {6, {3, 2, 1, 6, 5, 4, 7, 8}},
        {5, {3, 2, 1, 4, 5, 6, 7, 8}}, {2, {1, 2, 3, 4, 5, 6, 7, 8}},
        {0, {1, 2, 3, 4, 5, 6, 7, 8}}, {-3, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> row = {1, 2, 3, 4, 5, 6, 7, 8};
        SwapRedBlue(row.data(), c.length);
        EXPECT_EQ(row, c.after) << "length " << c.length;
    }
}

// Over red 31, green 127, blue 255: c × a / 255 + background × (255 − a) / 255, rounded; a
// premultiplied colour is taken as c × a / 255 already, and one above its alpha is held at white.
TEST(CompositeOverBackground, BlendsEachLayoutWithTheBackground) {
    struct Case {
        const char* name;
        AlphaPixels layout;
        std::vector<BYTE> pixel;
        std::vector<BYTE> bgr;
    };
    const Case cases[] = {
        {"red first, opaque", {true, false}, {200, 100, 50, 255}, {50, 100, 200}},
        {"red first, transparent", {true, false}, {200, 100, 50, 0}, {255, 127, 31}},
        {"red first, half", {true, false}, {200, 100, 50, 127}, {153, 114, 115}},
        {"blue first, half", {false, false}, {50, 100, 200, 127}, {153, 114, 115}},
        {"blue first, a fifth", {false, false}, {90, 255, 0, 51}, {222, 153, 25}},
        {"premultiplied, half", {true, true}, {100, 50, 25, 127}, {153, 114, 115}},
        {"premultiplied, transparent", {false, true}, {0, 0, 0, 0}, {255, 127, 31}},
        {"premultiplied beyond its alpha", {true, true}, {255, 255, 255, 10}, {255, 255, 255}},
    };
    for (const Case& c : cases) {
        // Two pixels, so that the step from one to the next counts too.
        std::vector<BYTE> pixels = c.pixel;
        pixels.insert(pixels.end(), c.pixel.begin(), c.pixel.end());
        std::vector<BYTE> bgr(6);
        CompositeOverBackground(pixels.data(), 2, c.layout, bgr.data());
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(bgr[i], c.bgr[i % 3], 1) << c.name << ", byte " << i;
    }
}

}  // namespace
