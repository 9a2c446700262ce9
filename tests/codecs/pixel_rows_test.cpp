#include "imagelib/pixel_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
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

// c × a / 255 + background × (255 − a) / 255, rounded; a
// premultiplied colour is taken as c × a / 255 already (its background part rounded alone), and
// one above its alpha is held at white.
TEST(CompositeOverBackground, BlendsEachLayoutWithTheBackground) {
    struct Case {
        const char* name;
        AlphaPixels layout;
        COLORREF background;
        std::vector<BYTE> pixel;
        std::vector<BYTE> bgr;
    };
    const Case cases[] = {
        {"red first, opaque", {true, false}, kAlphaBackground, {200, 100, 50, 255}, {50, 100, 200}},
        {"red first, transparent",
         {true, false},
         kAlphaBackground,
         {200, 100, 50, 0},
         {255, 127, 31}},
        {"red first, half", {true, false}, kAlphaBackground, {200, 100, 50, 127}, {153, 114, 115}},
        {"blue first, half",
         {false, false},
         kAlphaBackground,
         {50, 100, 200, 127},
         {153, 114, 115}},
        {"blue first, a fifth", {false, false}, kAlphaBackground, {90, 255, 0, 51}, {222, 153, 25}},
        {"premultiplied, half",
         {true, true},
         kAlphaBackground,
         {100, 50, 25, 127},
         {153, 114, 116}},
        {"premultiplied, transparent",
         {false, true},
         kAlphaBackground,
         {0, 0, 0, 0},
         {255, 127, 31}},
        {"premultiplied beyond its alpha",
         {true, true},
         kAlphaBackground,
         {255, 255, 255, 10},
         {255, 255, 255}},
        {"grey, transparent",
         {true, false},
         RGB(128, 128, 128),
         {200, 100, 50, 0},
         {128, 128, 128}},
        {"grey, half", {true, false}, RGB(128, 128, 128), {200, 100, 50, 127}, {89, 114, 164}},
        {"own colour, premultiplied half",
         {false, true},
         RGB(10, 20, 250),
         {25, 50, 100, 127},
         {150, 60, 105}},
    };
    for (const Case& c : cases) {
        // Two pixels, so that the step from one to the next counts too.
        std::vector<BYTE> pixels = c.pixel;
        pixels.insert(pixels.end(), c.pixel.begin(), c.pixel.end());
        std::vector<BYTE> bgr(6);
        CompositeOverBackground(pixels.data(), 2, c.layout, c.background, bgr.data());
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(bgr[i], c.bgr[i % 3]) << c.name << ", byte " << i;
    }
}

// 256 × 256 pixels and one to three more, in one row or in rows of nine.
std::vector<std::pair<int, int>> RowsOfEveryPixel() {
    std::vector<std::pair<int, int>> shapes;
    for (int width = 256 * 256; width < 256 * 256 + 4; ++width) {
        shapes.emplace_back(width, width);
        shapes.emplace_back(width, 9);
    }
    return shapes;
}

// Every alpha with every sample value, in each layout, against the division written out. Long rows
// go through the widest vector instructions the processor has, rows of nine pixels four at a time
// on every processor; the widths leave each remainder of four, where the last pixels take another
// path.
TEST(CompositeOverBackground, RoundsEverySampleAndAlphaLikeTheDivision) {
    for (const COLORREF backgroundColor : {kAlphaBackground, RGB(0, 255, 128), RGB(255, 1, 0)}) {
        const unsigned background[3] = {GetBValue(backgroundColor), GetGValue(backgroundColor),
                                        GetRValue(backgroundColor)};
        for (const bool redFirst : {false, true}) {
            for (const bool premultiplied : {false, true}) {
                for (const auto& [width, rowWidth] : RowsOfEveryPixel()) {
                    SCOPED_TRACE("background " + std::to_string(backgroundColor) + ", " +
                                 std::string(redFirst ? "red first" : "blue first") +
                                 (premultiplied ? ", premultiplied" : "") + ", width " +
                                 std::to_string(width) + " in rows of " + std::to_string(rowWidth));
                    // Pixel i holds the sample i % 256 in its first colour byte, others derived
                    // from it, and the alpha i / 256 % 256.
                    std::vector<BYTE> pixels(4 * static_cast<std::size_t>(width));
                    for (int i = 0; i < width; ++i) {
                        const BYTE sample = static_cast<BYTE>(i);
                        pixels[4 * i] = sample;
                        pixels[4 * i + 1] = static_cast<BYTE>(255 - sample);
                        pixels[4 * i + 2] = static_cast<BYTE>(sample ^ 0x5A);
                        pixels[4 * i + 3] = static_cast<BYTE>(i / 256);
                    }
                    std::vector<BYTE> bgr(3 * static_cast<std::size_t>(width));
                    for (int start = 0; start < width; start += rowWidth)
                        CompositeOverBackground(
                            &pixels[4 * static_cast<std::size_t>(start)],
                            std::min(rowWidth, width - start), AlphaPixels{redFirst, premultiplied},
                            backgroundColor, &bgr[3 * static_cast<std::size_t>(start)]);
                    int wrong = 0;
                    for (int i = 0; i < width; ++i) {
                        const unsigned alpha = pixels[4 * i + 3];
                        for (int c = 0; c < 3; ++c) {
                            const unsigned colour = pixels[4 * i + (redFirst ? 2 - c : c)];
                            const unsigned rest = background[c] * (255 - alpha);
                            const unsigned expected =
                                premultiplied ? std::min(255u, colour + (rest + 127) / 255)
                                              : (colour * alpha + rest + 127) / 255;
                            if (bgr[3 * i + c] != expected && ++wrong <= 3)
                                ADD_FAILURE() << "pixel " << i << ", byte " << c << ": "
                                              << int{bgr[3 * i + c]} << " for " << expected;
                        }
                    }
                    EXPECT_EQ(wrong, 0);
                }
            }
        }
    }
}

}  // namespace
