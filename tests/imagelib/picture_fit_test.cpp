// Shrinking pictures to fit: the fitted size, the averages of the covered areas, and the result
// against ImageMagick's box filter.
#include "imagelib/picture_fit.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "imagelib/image_impl.h"
#include "support/box_reference.h"
#include "support/child_process.h"
#include "support/skip.h"
#include "support/temp_folder.h"

namespace {

TEST(FittedSize, KeepsProportionsAndNeverGrows) {
    struct Case {
        int iw, ih, W, H, w, h;
    };
    const Case cases[] = {
        {800, 600, 1920, 1080, 800, 600},      // fits: its own size
        {1920, 1080, 1920, 1080, 1920, 1080},  // exactly the area
        {4000, 3000, 1920, 1080, 1440, 1080},  // height-bound
        {3000, 4000, 1920, 1080, 810, 1080},   // portrait
        {4000, 1000, 1920, 1080, 1920, 480},   // width-bound
        {1921, 1080, 1920, 1080, 1920, 1079},  // one pixel too wide: 1079.4 rounds down
        {100000, 1, 1920, 1080, 1920, 1},      // never thinner than a pixel
        {1, 100000, 1920, 1080, 1, 1080},
        {0, 600, 1920, 1080, 0, 0},  // no pixels
        {800, 600, 0, 1080, 0, 0},   // no area
    };
    for (const Case& c : cases) {
        int w = -1, h = -1;
        FittedSize(c.iw, c.ih, c.W, c.H, w, h);
        EXPECT_EQ(w, c.w) << c.iw << "x" << c.ih << " in " << c.W << "x" << c.H;
        EXPECT_EQ(h, c.h) << c.iw << "x" << c.ih << " in " << c.W << "x" << c.H;
    }
}

// A 24-bit picture from red-green-blue triples, rows top line first.
void Make24(CImageImpl& image, int width, int height, const std::vector<int>& rgb) {
    ASSERT_NE(image.Create(width, height, 24, COLOR_TYPE_RGB), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
            image.SetColor(x, height - 1 - y, static_cast<BYTE>(rgb[at]),
                           static_cast<BYTE>(rgb[at + 1]), static_cast<BYTE>(rgb[at + 2]));
        }
    }
}

std::vector<int> Rgb(CImageImpl& image) {
    std::vector<int> rgb;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            BYTE r = 0, g = 0, b = 0;
            image.GetColor(x, image.height - 1 - y, &r, &g, &b);
            rgb.insert(rgb.end(), {r, g, b});
        }
    }
    return rgb;
}

TEST(ShrinkToFit, AveragesTheAreaEachPixelCovers) {
    struct Case {
        const char* name;
        int width, height, W, H;
        std::vector<int> rgb;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"2 x 2 blocks",
         4,
         2,
         2,
         1,
         {0,   0,  0, 100, 10, 1, 200, 20, 2, 40, 4, 0,  //
          100, 10, 1, 200, 30, 3, 0,   0,  0, 0,  0, 0},
         {100, 13, 1, 60, 6, 1}},  // 12.5 and 0.5 round up
        // Three pixels into two: the middle one shares out half and half.
        {"three into two",
         3,
         1,
         2,
         1,
         {0, 0, 0, 90, 90, 90, 180, 180, 180},
         {30, 30, 30, 150, 150, 150}},
        {"three rows into two",
         1,
         3,
         1,
         2,
         {0, 30, 255, 90, 30, 255, 180, 30, 255},
         {30, 30, 255, 150, 30, 255}},
        // The extremes stay exact: no rounding drifts white below 255.
        {"white", 5, 5, 2, 2, std::vector<int>(75, 255), std::vector<int>(12, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CImageImpl image;
        Make24(image, c.width, c.height, c.rgb);
        ASSERT_EQ(ShrinkToFit(image, c.W, c.H), 1);
        EXPECT_EQ(Rgb(image), c.expected);
        EXPECT_EQ(image.depth, 24);
    }
}

// A one-pixel checkerboard shrunk is grey: half of every 2 x 2 block is white, and at an uneven
// ratio each pixel's area holds nearly as much white as black. Point sampling would give black,
// white or stripes.
void MakeCheckerboard(CImageImpl& image, int depth) {
    ASSERT_NE(image.Create(120, 90, depth, depth == 24 ? COLOR_TYPE_RGB : COLOR_TYPE_PALETTE), 0);
    if (depth != 24) {
        const BYTE levels[2] = {0, 255};
        ASSERT_EQ(image.SetPalette(2, levels, levels, levels), 1);
    }
    for (int y = 0; y < 90; ++y) {
        for (int x = 0; x < 120; ++x) {
            const bool white = (x + y) % 2 == 1;
            if (depth == 24)
                image.SetColor(x, y, white ? 255 : 0, white ? 255 : 0, white ? 255 : 0);
            else
                image.SetIndex(x, y, white ? 1 : 0);
        }
    }
}

TEST(ShrinkToFit, AFineCheckerboardBecomesGreyFromAnyDepth) {
    for (const int depth : {1, 8, 24}) {
        SCOPED_TRACE(std::to_string(depth) + " bits");
        CImageImpl image;
        MakeCheckerboard(image, depth);
        ASSERT_EQ(ShrinkToFit(image, 60, 60), 1);
        EXPECT_EQ(image.width, 60);
        EXPECT_EQ(image.height, 45);
        EXPECT_EQ(image.depth, 24);
        EXPECT_EQ(image.imagePalette, nullptr);
        EXPECT_EQ(Rgb(image), std::vector<int>(60 * 45 * 3, 128));  // 127.5 rounded

        CImageImpl uneven;
        MakeCheckerboard(uneven, depth);
        ASSERT_EQ(ShrinkToFit(uneven, 37, 37), 1);
        EXPECT_EQ(uneven.width, 37);
        EXPECT_EQ(uneven.height, 28);
        for (const int sample : Rgb(uneven)) {
            ASSERT_GE(sample, 110);
            ASSERT_LE(sample, 145);
        }
    }
}

TEST(ShrinkToFit, LeavesAPictureThatFitsOrACancelledOneAsItIs) {
    CImageImpl small;
    Make24(small, 2, 1, {1, 2, 3, 4, 5, 6});
    const BYTE* bits = small.bits;
    EXPECT_EQ(ShrinkToFit(small, 2, 1), 1);
    EXPECT_EQ(small.bits, bits);

    CImageImpl large;
    Make24(large, 4, 2, std::vector<int>(24, 9));
    const std::atomic<bool> cancel{true};
    EXPECT_EQ(ShrinkToFit(large, 2, 1, &cancel), 0);
    EXPECT_EQ(large.width, 4);
    EXPECT_EQ(Rgb(large), std::vector<int>(24, 9));

    CImageImpl empty;
    EXPECT_EQ(ShrinkToFit(empty, 2, 1), 0);
}

// ImageMagick's box filter averages nearly the same areas (it counts the whole of each source
// pixel whose centre falls inside, where we weigh the edge pixels by the part they cover); a
// filter that skipped source pixels or weighed them wrongly would be off by far more.
TEST(ShrinkToFit, MatchesImageMagicksBoxFilter) {
    if (FindProgram("convert").empty())
        SLIDORA_SKIP() << "convert (imagemagick) is not installed";
    constexpr int kWidth = 203, kHeight = 151, kW = 64, kH = 64;
    std::vector<int> rgb;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Smooth gradients with fine detail, as a photograph has.
            rgb.push_back((x * 255 / kWidth + ((x * 7 + y * 3) % 5) * 10) % 256);
            rgb.push_back(y * 255 / kHeight);
            rgb.push_back(128 + (((x / 9) ^ (y / 7)) & 1) * 60 - y / 3);
        }
    }
    TempFolder dir;
    const std::string in = dir / "in.ppm";
    ASSERT_TRUE(WritePpm(in, RgbSamples{kWidth, kHeight, {rgb.begin(), rgb.end()}}));
    CImageImpl image;
    Make24(image, kWidth, kHeight, rgb);
    ASSERT_EQ(ShrinkToFit(image, kW, kH), 1);
    const std::optional<RgbSamples> theirs =
        BoxResizedByImageMagick(in, image.width, image.height, dir / "out.ppm");
    ASSERT_TRUE(theirs.has_value());
    const double difference = MeanDifference(SamplesOf(image), *theirs);
    EXPECT_GE(difference, 0);
    EXPECT_LE(difference, 2.0);
}

}  // namespace
