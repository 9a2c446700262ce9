// The imgpattern tool as a user runs it: the pictures it writes, read back with the library, and
// its refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imagelib/image_file.h"
#include "support/child_process.h"
#include "support/temp_folder.h"

namespace {

const std::string kTool = std::string(SLIDORA_BINARY_DIR) + "/tools/imgpattern";

// The tool's exit code (-1 when it could not run or did not end).
int Imgpattern(const std::vector<std::string>& args) {
    // The tool's own path goes first as argv[0], then the arguments exactly as the test gives
    // them.
    std::vector<std::string> argv = {kTool};
    argv.insert(argv.end(), args.begin(), args.end());
    ChildProcess tool;
    if (!tool.Start(argv, EnvironmentWith({})))
        return -1;
    // The 30-second bound keeps a tool that hangs from stalling the suite; an empty wait result
    // becomes -1 like a failed start.
    return tool.WaitExit(std::chrono::seconds(30)).value_or(-1);
}

// The channels are ints rather than bytes so that {-1, -1, -1} can mark a failed read, which no
// real colour of 0..255 can equal.
struct Color {
    int r, g, b;
    friend bool operator==(const Color&, const Color&) = default;
};

// The colour at (x, y) counted from the picture's top-left corner.
Color At(CImageFile& image, int x, int y) {
    BYTE r = 0, g = 0, b = 0;
    // The flip turns a row counted from the top into the row number GetColor is given: in a
    // picture 10 high, y = 0 asks for row 9.
    if (!image.GetColor(x, image.GetHeight() - 1 - y, &r, &g, &b))
        return Color{-1, -1, -1};
    return Color{r, g, b};
}

TEST(Imgpattern, WritesEachPatternAtEachDepth) {
    TempFolder folder;
    // Every depth of one pattern writes the same path, so each run overwrites the file the run
    // before made.
    for (const char* pattern : {"bars", "gradient", "checker", "rings"}) {
        for (int depth : {1, 4, 8, 24}) {
            const std::string path = folder / (std::string(pattern) + ".bmp");
            ASSERT_EQ(Imgpattern({pattern, "97", "33", std::to_string(depth), path}), 0);
            CImageFile image(path.c_str(), IMAGE_FORMAT_UNKNOWN);
            ASSERT_TRUE(image.IsValid()) << pattern << " " << depth;
            EXPECT_EQ(image.GetWidth(), 97);
            EXPECT_EQ(image.GetHeight(), 33);
            EXPECT_EQ(image.GetDepth(), depth);
            // A palette is expected for depths 1, 4 and 8 and none at 24.
            EXPECT_EQ(image.GetPalette() != nullptr, depth != 24);
        }
    }
}

// Depth 1 is left out: two colours cannot hold eight bars.
TEST(Imgpattern, ColorBarsFromWhiteToBlack) {
    TempFolder folder;
    for (int depth : {4, 8, 24}) {
        const std::string path = folder / "bars.bmp";
        ASSERT_EQ(Imgpattern({"bars", "80", "10", std::to_string(depth), path}), 0);
        CImageFile image(path.c_str(), IMAGE_FORMAT_UNKNOWN);
        const Color bars[] = {{255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
                              {255, 0, 255},   {255, 0, 0},   {0, 0, 255},   {0, 0, 0}};
        for (int bar = 0; bar < 8; ++bar) {
            // Bars are 10 pixels wide in 80: bar 3 is checked at x 30 on the top row and at x 39
            // on the bottom row.
            EXPECT_EQ(At(image, bar * 10, 0), bars[bar]) << depth << " " << bar;
            EXPECT_EQ(At(image, bar * 10 + 9, 9), bars[bar]) << depth << " " << bar;
        }
    }
}

TEST(Imgpattern, GradientDarkensDownwards) {
    TempFolder folder;
    const std::string path = folder / "gradient.bmp";
    ASSERT_EQ(Imgpattern({"gradient", "60", "40", "24", path}), 0);
    CImageFile image(path.c_str(), IMAGE_FORMAT_UNKNOWN);
    EXPECT_EQ(At(image, 0, 0), (Color{255, 0, 0}));
    EXPECT_EQ(At(image, 0, 39), (Color{38, 0, 0}));
    EXPECT_EQ(At(image, 20, 0), (Color{0, 255, 0}));
}

TEST(Imgpattern, RefusesWhatItCannotMake) {
    TempFolder folder;
    const std::string out = folder / "p.bmp";
    // The cases are: no arguments, no output path, an unknown pattern, a zero, negative or too
    // large width, a number with trailing letters, a depth of 16 or not a number, an unknown
    // extension and a folder that does not exist.
    const std::vector<std::vector<std::string>> refused = {
        {},
        {"bars", "10", "10", "24"},
        {"stripes", "10", "10", "24", out},
        {"bars", "0", "10", "24", out},
        {"bars", "10", "-3", "24", out},
        {"bars", "16385", "10", "24", out},
        {"bars", "10x", "10", "24", out},
        {"bars", "10", "10", "16", out},
        {"bars", "10", "10", "8bit", out},
        {"bars", "10", "10", "24", folder / "p.tif"},
        {"bars", "10", "10", "24", folder / "missing/p.bmp"},
    };
    for (const auto& args : refused) {
        std::string shown;
        for (const std::string& a : args)
            shown += a + " ";
        EXPECT_EQ(Imgpattern(args), 1) << shown;
    }
    // No refused run may leave a file behind, not even a partial one.
    EXPECT_EQ(folder.Names(), std::set<std::string>{});
}

}  // namespace
