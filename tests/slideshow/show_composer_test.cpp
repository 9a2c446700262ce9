// The moving show's pictures: frames made of pictures, the pixel mixing and filtering, and the
// composer's drawing by the clock (a fade at its start, middle and end, a pan, a window that
// changes size).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "imagelib/image_file.h"
#include "slideshow/frame_pixels.h"
#include "slideshow/show_composer.h"
#include "slideshow/show_frame.h"
#include "support/picture_files.h"
#include "support/temp_folder.h"

namespace {

constexpr COLORREF kBackground = RGB(0x10, 0x20, 0x30);
constexpr std::uint32_t kBackgroundPixel = 0xFF102030u;
constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;

// A frame of one colour filling target of a W × H area, standing still or moving along path.
ShowFrame SolidFrame(std::uint32_t color, int W, int H, RECT target, int durationMs = 0) {
    ShowFrame frame;
    frame.areaWidth = W;
    frame.areaHeight = H;
    frame.target = target;
    frame.pixels.Resize(target.right - target.left, target.bottom - target.top);
    std::fill(frame.pixels.pixels.begin(), frame.pixels.pixels.end(), color);
    const PanView whole{0, 0, static_cast<double>(frame.pixels.width),
                        static_cast<double>(frame.pixels.height)};
    frame.path = {whole, whole};
    frame.durationMs = durationMs;
    return frame;
}

Surface Blank(int w, int h) {
    Surface surface;
    surface.Resize(w, h);
    surface.TakeChanged();
    return surface;
}

TEST(FramePixels, MixingWeighsEachChannel) {
    struct Case {
        std::uint32_t a, b, weight, mixed;
    } cases[] = {
        {kRed, kBlue, 0, kRed},
        {kRed, kBlue, 256, kBlue},
        {kRed, kBlue, 128, 0xFF7F007Fu},
        {0xFF000000u, 0xFFFFFFFFu, 64, 0xFF3F3F3Fu},
        {0xFF123456u, 0xFF123456u, 200, 0xFF123456u},  // alpha and equal colours stay
    };
    for (const Case& c : cases)
        EXPECT_EQ(MixPixels(c.a, c.b, c.weight), c.mixed) << std::hex << c.a << " " << c.b;
}

// A 2 × 1 picture, black and white, stretched to four pixels: the edges keep their colours, the
// middle ones lie between them.
TEST(FramePixels, AViewFillsItsPlaceFilteredOrCopied) {
    Surface picture = Blank(2, 1);
    picture.Row(0)[1] = 0xFFFFFFFFu;
    std::uint32_t row[4];
    ViewSampler(picture, {0, 0, 2, 1}, 4, 1).FillRow(0, row);
    EXPECT_EQ(row[0], 0xFF000000u);
    EXPECT_EQ(row[1], 0xFF3F3F3Fu);
    EXPECT_EQ(row[2], 0xFFBFBFBFu);
    EXPECT_EQ(row[3], 0xFFFFFFFFu);
    // A view of its place's size at whole pixels copies.
    ViewSampler(picture, {1, 0, 1, 1}, 1, 1).FillRow(0, row);
    EXPECT_EQ(row[0], 0xFFFFFFFFu);
}

class ShowComposerTest : public testing::Test {
protected:
    static constexpr int W = 40;
    static constexpr int H = 20;
    Surface surface = Blank(W, H);
    const RECT area{0, 0, W, H};
    ShowComposer composer{1000, kBackground};
};

// The next picture replaces the last over exactly the fade's time, whatever frames are drawn
// of it: a late frame is a larger step, never a longer fade.
TEST_F(ShowComposerTest, AFadeMixesByTheClock) {
    composer.Show(SolidFrame(kRed, W, H, {0, 0, W, H}), 0);
    composer.Render(surface, area, 1000);
    EXPECT_EQ(surface.Row(5)[5], kRed);
    EXPECT_FALSE(composer.Moving(1000));
    composer.Show(SolidFrame(kBlue, W, H, {0, 0, W, H}), 5000);
    struct Moment {
        std::int64_t at;
        std::uint32_t pixel;
        bool moving;
    } moments[] = {{5000, kRed, true}, {5500, 0xFF7F007Fu, true}, {5999, 0xFF0000FEu, true},
                   {6000, kBlue, false}, {9000, kBlue, false}};
    for (const Moment& m : moments) {
        composer.Render(surface, area, m.at);
        EXPECT_EQ(surface.Row(5)[5], m.pixel) << m.at;
        EXPECT_EQ(surface.Row(H - 1)[W - 1], m.pixel) << m.at;
        EXPECT_EQ(composer.Moving(m.at), m.moving) << m.at;
    }
}

TEST_F(ShowComposerTest, TheFirstPictureFadesInFromTheBackground) {
    composer.Show(SolidFrame(kRed, W, H, {10, 0, 30, H}), 100);
    composer.Render(surface, area, 100);
    EXPECT_EQ(surface.Row(0)[15], kBackgroundPixel);
    composer.Render(surface, area, 1100);
    EXPECT_EQ(surface.Row(0)[15], kRed);
    EXPECT_EQ(surface.Row(0)[5], kBackgroundPixel);  // beside the picture
    EXPECT_EQ(surface.TakeChanged().right, W);
}

TEST_F(ShowComposerTest, ANewPictureDuringAFadeReplacesTheOneFadingOut) {
    composer.Show(SolidFrame(kRed, W, H, {0, 0, W, H}), 0);
    composer.Show(SolidFrame(kBlue, W, H, {0, 0, W, H}), 500);
    composer.Show(SolidFrame(0xFF00FF00u, W, H, {0, 0, W, H}), 600);
    composer.Render(surface, area, 1100);
    EXPECT_EQ(surface.Row(0)[0], 0xFF007F7Fu);  // blue and green, no red
}

// Without a fade the cut is at once; a path moves the picture until its time is over.
TEST(ShowComposer, APanMovesUntilItsTimeIsOver) {
    ShowComposer composer(0, kBackground);
    Surface surface = Blank(4, 1);
    ShowFrame frame = SolidFrame(0, 4, 1, {0, 0, 4, 1}, 2000);
    for (int x = 0; x < 4; ++x)
        frame.pixels.Row(0)[x] = 0xFF000000u | static_cast<std::uint32_t>(x * 0x40);
    frame.path = {{0, 0, 4, 1}, {0, 0, 2, 1}};  // zooms into the left half
    composer.Show(std::move(frame), 0);
    composer.Render(surface, {0, 0, 4, 1}, 0);
    EXPECT_EQ(surface.Row(0)[3], 0xFF0000C0u);
    EXPECT_TRUE(composer.Moving(1999));
    composer.Render(surface, {0, 0, 4, 1}, 2000);
    // The left half fills the place: its last pixel lies between the second and third columns.
    EXPECT_EQ(surface.Row(0)[0], 0xFF000000u);
    EXPECT_EQ(surface.Row(0)[3], 0xFF000050u);
    EXPECT_FALSE(composer.Moving(2000));
}

TEST(ShowComposer, AWindowOfAnotherSizeShowsTheFrameFittedAndCentred) {
    ShowComposer composer(0, kBackground);
    composer.Show(SolidFrame(kRed, 40, 20, {0, 0, 40, 20}), 0);
    Surface surface = Blank(20, 20);
    composer.Render(surface, {0, 0, 20, 20}, 0);
    EXPECT_EQ(surface.Row(4)[10], kBackgroundPixel);
    EXPECT_EQ(surface.Row(5)[10], kRed);
    EXPECT_EQ(surface.Row(14)[10], kRed);
    EXPECT_EQ(surface.Row(15)[10], kBackgroundPixel);
    // An area beyond the surface is clipped to it.
    composer.Render(surface, {-5, -5, 100, 100}, 0);
    EXPECT_EQ(surface.Row(19)[19], kBackgroundPixel);
}

// A frame drawn not whole redraws only the places of the pictures now and last time: the rest
// keeps what it holds, and the place a picture left becomes background again.
TEST_F(ShowComposerTest, AFrameRedrawsOnlyWhereThePicturesAreAndWere) {
    composer.Show(SolidFrame(kRed, W, H, {0, 0, 10, 10}), 0);
    composer.Render(surface, area, 2000);
    surface.TakeChanged();
    surface.Row(15)[30] = 0xFF00FF00u;  // a mark outside every place
    composer.Show(SolidFrame(kBlue, W, H, {20, 5, 30, 15}), 3000);
    composer.Render(surface, area, 4000, false);
    EXPECT_EQ(surface.Row(15)[30], 0xFF00FF00u);
    EXPECT_EQ(surface.Row(0)[0], kBackgroundPixel);  // where the red one was
    EXPECT_EQ(surface.Row(10)[25], kBlue);
    const RECT changed = surface.TakeChanged();
    EXPECT_EQ(changed.left, 0);
    EXPECT_EQ(changed.top, 0);
    EXPECT_EQ(changed.right, 30);
    EXPECT_EQ(changed.bottom, 15);
    composer.Render(surface, area, 4100);  // whole
    EXPECT_EQ(surface.Row(15)[30], kBackgroundPixel);
    // Another area of the surface is drawn whole.
    surface.Row(15)[30] = 0xFF00FF00u;
    composer.Render(surface, {0, 0, W, H - 1}, 4200, false);
    EXPECT_EQ(surface.Row(15)[30], kBackgroundPixel);
}

TEST(ShowComposer, WithoutAFrameItDrawsTheBackgroundAndStandsStill) {
    ShowComposer composer(500, kBackground);
    Surface surface = Blank(8, 8);
    EXPECT_FALSE(composer.HasFrame());
    EXPECT_FALSE(composer.Moving(0));
    composer.Show(ShowFrame{}, 0);  // a picture that could not be read
    composer.Render(surface, {0, 0, 8, 8}, 1000);
    EXPECT_EQ(surface.Row(7)[7], kBackgroundPixel);
}

class ShowFrameTest : public testing::Test {
protected:
    // The picture at path, read as the show reads it.
    static ShowFrame Prepare(const std::string& path, const FrameLayout& layout, int random = 0,
                             unsigned seed = 0) {
        CImageFile picture(path.c_str(), IMAGE_FORMAT_UNKNOWN);
        return PrepareShowFrame(picture, layout, random, seed);
    }
    static FrameLayout Layout(int W, int H) {
        FrameLayout layout;
        layout.areaWidth = W;
        layout.areaHeight = H;
        layout.background = kBackground;
        layout.durationMs = 3000;
        return layout;
    }
    TempFolder folder;
};

TEST_F(ShowFrameTest, APictureIsPlacedAndConvertedOnce) {
    const std::string path = folder / "red.bmp";
    ASSERT_TRUE(WriteSolidBmp(path, 10, 6, RGB(200, 10, 20), 8));  // through a palette
    const ShowFrame frame = Prepare(path, Layout(40, 20));
    EXPECT_EQ(frame.target.left, 15);
    EXPECT_EQ(frame.target.top, 7);
    EXPECT_EQ(frame.target.right, 25);
    EXPECT_EQ(frame.target.bottom, 13);
    ASSERT_EQ(frame.pixels.width, 10);
    ASSERT_EQ(frame.pixels.height, 6);
    EXPECT_EQ(frame.pixels.Row(5)[9], 0xFFC80A14u);
    EXPECT_EQ(frame.path.from, frame.path.to);
}

// Fitted or shown as the preview shows it, the picture is drawn at its place's size; larger than
// the area without fitting, only the part the show reaches is kept.
TEST_F(ShowFrameTest, OnlyWhatTheShowReachesIsKept) {
    const std::string path = folder / "big.bmp";
    ASSERT_TRUE(WriteSolidBmp(path, 400, 100, RGB(1, 2, 3), 24));
    struct Case {
        const char* name;
        bool fit, preview, pan;
        int width, height;  // of the frame's pixels
    } cases[] = {
        {"fitted", true, false, false, 40, 10},
        {"preview", false, true, false, 40, 9},  // the preview's fit, a pixel short
        {"own size, still", false, false, false, 40, 20},
        // 3 s at kPanPixelsPerSecond: 240 pixels towards the far corner, 234 across and 52 down,
        // with the pixel beyond each edge that filtering reads.
        {"own size, panned", false, false, true, 40 + 234 + 2, 20 + 52 + 2},
    };
    for (const Case& c : cases) {
        FrameLayout layout = Layout(40, 20);
        layout.fit = c.fit;
        layout.preview = c.preview;
        layout.pan = c.pan;
        const ShowFrame frame = Prepare(path, layout);
        EXPECT_EQ(frame.pixels.width, c.width) << c.name;
        EXPECT_EQ(frame.pixels.height, c.height) << c.name;
        EXPECT_EQ(frame.pixels.Row(0)[0], 0xFF010203u) << c.name;
    }
}

TEST_F(ShowFrameTest, APictureThatCannotBeReadGivesAnEmptyFrame) {
    const std::string path = folder / "broken.bmp";
    ASSERT_TRUE(WriteSolidBmp(path, 10, 6, RGB(1, 2, 3), 24));
    std::filesystem::resize_file(path, 20);
    const ShowFrame frame = Prepare(path, Layout(40, 20));
    EXPECT_EQ(frame.pixels.width, 0);
    EXPECT_EQ(frame.target.right, 0);
}

}  // namespace
