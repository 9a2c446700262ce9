// The moving show's pixel loops: the vector loops against the portable ones over random pictures,
// views and weights; the filter against its definition; views at the edges of small pictures,
// whose pictures and rows are exactly as large as they must be, so that the sanitizers see any
// read or write past them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "slideshow/frame_pixels.h"

namespace {

using Pixels = std::vector<std::uint32_t>;

Surface RandomPicture(std::mt19937& random, int w, int h) {
    Surface picture;
    picture.Resize(w, h);
    for (std::uint32_t& pixel : picture.pixels)
        pixel = 0xFF000000u | (random() & 0xFFFFFFu);
    return picture;
}

// Every row of a w × h place filled from view of the picture.
Pixels Fill(const Surface& picture, const PanView& view, int w, int h, PixelLoops loops) {
    const ViewSampler sampler(picture, view, w, h, loops);
    Pixels place;
    for (int y = 0; y < h; ++y) {
        Pixels row(static_cast<std::size_t>(w));
        sampler.FillRow(y, row.data());
        place.insert(place.end(), row.begin(), row.end());
    }
    return place;
}

// The filter as it is meant: the centre of each place pixel taken back into the picture, held
// within the picture's pixel centres and rounded to 1/256 of a pixel; the two rows around it
// mixed, then the two columns of that mix.
Pixels Filtered(const Surface& picture, const PanView& view, int w, int h) {
    const auto position = [](double start, double size, int count, int i, int limit) {
        const double at = start + (i + 0.5) * size / count - 0.5;
        return std::llround(std::clamp(at, 0.0, limit - 1.0) * 256);
    };
    Pixels place;
    for (int y = 0; y < h; ++y) {
        const long long py = position(view.y, view.height, h, y, picture.height);
        const int top = static_cast<int>(py >> 8);
        const int bottom = std::min(top + 1, picture.height - 1);
        const auto down = static_cast<std::uint32_t>(py & 255);
        for (int x = 0; x < w; ++x) {
            const long long px = position(view.x, view.width, w, x, picture.width);
            const int left = static_cast<int>(px >> 8);
            const int right = std::min(left + 1, picture.width - 1);
            const std::uint32_t l =
                MixPixels(picture.Row(top)[left], picture.Row(bottom)[left], down);
            const std::uint32_t r =
                MixPixels(picture.Row(top)[right], picture.Row(bottom)[right], down);
            place.push_back(MixPixels(l, r, static_cast<std::uint32_t>(px & 255)));
        }
    }
    return place;
}

std::vector<PixelLoops> VectorLoops() {
    std::vector<PixelLoops> loops;
    for (PixelLoops l : {PixelLoops::Sse2, PixelLoops::Avx2}) {
        if (RunsPixelLoops(l))
            loops.push_back(l);
    }
    return loops;
}

struct ViewCase {
    int pictureWidth, pictureHeight;
    PanView view;
    int width, height;
};

std::string Describe(const ViewCase& c) {
    return std::to_string(c.pictureWidth) + "x" + std::to_string(c.pictureHeight) + " view " +
           std::to_string(c.view.x) + "," + std::to_string(c.view.y) + " " +
           std::to_string(c.view.width) + "x" + std::to_string(c.view.height) + " into " +
           std::to_string(c.width) + "x" + std::to_string(c.height);
}

// Views as the show makes them (zoomed in up to 1/0.75, at its own scale between pixels, shrunk
// into a smaller window), some at whole pixels, some reaching the picture's far edges.
std::vector<ViewCase> RandomViews(std::mt19937& random, int count) {
    std::uniform_int_distribution<int> size(1, 45);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<ViewCase> cases;
    for (int i = 0; i < count; ++i) {
        ViewCase c{size(random), size(random), {}, size(random), size(random)};
        const double scale = i % 4 == 0 ? 1 : 0.5 + unit(random);
        c.view.width = std::min(c.width * scale, static_cast<double>(c.pictureWidth));
        c.view.height = std::min(c.height * scale, static_cast<double>(c.pictureHeight));
        c.view.x = (c.pictureWidth - c.view.width) * (i % 5 == 1 ? 1 : unit(random));
        c.view.y = (c.pictureHeight - c.view.height) * (i % 5 == 2 ? 1 : unit(random));
        if (i % 3 == 0)
            c.view.x = std::floor(c.view.x);
        if (i % 7 == 0)
            c.view.y = std::floor(c.view.y);
        cases.push_back(c);
    }
    return cases;
}

TEST(FramePixels, VectorLoopsGiveThePortablePixels) {
    std::mt19937 random(20240611);
    const std::vector<PixelLoops> vector = VectorLoops();
    for (const ViewCase& c : RandomViews(random, 300)) {
        const Surface picture = RandomPicture(random, c.pictureWidth, c.pictureHeight);
        const Pixels portable = Fill(picture, c.view, c.width, c.height, PixelLoops::Portable);
        for (PixelLoops loops : vector) {
            ASSERT_EQ(Fill(picture, c.view, c.width, c.height, loops), portable)
                << Describe(c) << " loops " << static_cast<int>(loops);
        }
    }
    const std::uint32_t weights[] = {0, 1, 2, 127, 128, 200, 255, 256};
    for (int count = 0; count <= 40; ++count) {
        const Surface rows = RandomPicture(random, count, 2);
        for (std::uint32_t weight : weights) {
            Pixels portable(rows.Row(0), rows.Row(0) + count);
            MixRows(portable.data(), rows.Row(1), count, weight, PixelLoops::Portable);
            for (PixelLoops loops : vector) {
                Pixels mixed(rows.Row(0), rows.Row(0) + count);
                MixRows(mixed.data(), rows.Row(1), count, weight, loops);
                ASSERT_EQ(mixed, portable) << count << " pixels at " << weight;
            }
        }
    }
}

TEST(FramePixels, TheFilterMixesRowsThenColumns) {
    std::mt19937 random(7);
    for (const ViewCase& c : RandomViews(random, 300)) {
        const Surface picture = RandomPicture(random, c.pictureWidth, c.pictureHeight);
        ASSERT_EQ(Fill(picture, c.view, c.width, c.height, FastestPixelLoops()),
                  Filtered(picture, c.view, c.width, c.height))
            << Describe(c);
    }
}

// Small pictures and places, views at the very edges and beyond what the show makes: the pixels
// stay those of the filter, a picture of one colour stays that colour, and nothing is read
// outside the picture.
TEST(FramePixels, EdgesOfSmallPicturesAndPlaces) {
    const ViewCase cases[] = {
        {1, 1, {0, 0, 1, 1}, 5, 3},                // one pixel stretched
        {1, 1, {0, 0, 1, 1}, 1, 1},                // and copied
        {1, 9, {0, 0.3, 1, 7.5}, 12, 10},          // one column
        {9, 1, {0.7, 0, 7.2, 1}, 10, 12},          // one row
        {2, 2, {0, 0, 2, 2}, 17, 19},              // every place pixel near an edge
        {20, 10, {4.5, 2.25, 15.5, 7.75}, 19, 9},  // at the right and bottom edges
        {20, 10, {0.1, 0.1, 19.9, 9.9}, 20, 10},   // the whole less a tenth
        {20, 10, {3.5, 1.5, 8, 4}, 1, 4},          // a place one pixel wide
        {20, 10, {3.5, 1.5, 8, 4}, 9, 1},          // and one pixel high
        {20, 10, {5, 2.5, 15, 5}, 15, 5},          // whole columns at the picture's scale
        {20, 10, {12, 3, 8, 7}, 8, 7},             // a copy touching the far edges
        {20, 10, {-3.5, -2, 30, 14}, 11, 6},       // beyond the picture on every side
        {20, 10, {0, 0, 20, 10}, 7, 3},            // shrunk
        {20, 10, {0, 0, NAN, 5}, 7, 3},            // nonsense
    };
    std::mt19937 random(99);
    for (const ViewCase& c : cases) {
        const Surface picture = RandomPicture(random, c.pictureWidth, c.pictureHeight);
        for (PixelLoops loops : {PixelLoops::Portable, FastestPixelLoops()}) {
            if (!std::isnan(c.view.width)) {
                EXPECT_EQ(Fill(picture, c.view, c.width, c.height, loops),
                          Filtered(picture, c.view, c.width, c.height))
                    << Describe(c);
            }
            Surface plain;
            plain.Resize(c.pictureWidth, c.pictureHeight);
            std::fill(plain.pixels.begin(), plain.pixels.end(), 0xFF4080C0u);
            const Pixels one = Fill(plain, c.view, c.width, c.height, loops);
            EXPECT_EQ(std::count(one.begin(), one.end(), 0xFF4080C0u),
                      static_cast<long>(one.size()))
                << Describe(c);
        }
    }
    // A picture without pixels fills its place with black.
    const Surface none;
    EXPECT_EQ(Fill(none, {0, 0, 4, 2}, 3, 2, FastestPixelLoops()), Pixels(6, 0xFF000000u));
}

// A view of the place's size at whole pixels is the picture's pixels as they are, whether it is
// copied or filtered at weights that take one pixel alone (the same view partly outside).
TEST(FramePixels, AViewAtWholePixelsIsTheirCopy) {
    std::mt19937 random(3);
    const Surface picture = RandomPicture(random, 30, 20);
    const Pixels place = Fill(picture, {7, 4, 23, 16}, 23, 16, FastestPixelLoops());
    for (int y = 0; y < 16; ++y) {
        const std::uint32_t* row = picture.Row(4 + y) + 7;
        ASSERT_TRUE(std::equal(row, row + 23, place.begin() + y * 23)) << y;
    }
    const Pixels past = Fill(picture, {7, 4, 24, 17}, 24, 17, FastestPixelLoops());
    for (int y = 0; y < 16; ++y) {
        const std::uint32_t* row = picture.Row(4 + y) + 7;
        ASSERT_TRUE(std::equal(row, row + 23, past.begin() + y * 24)) << y;
    }
}

}  // namespace
