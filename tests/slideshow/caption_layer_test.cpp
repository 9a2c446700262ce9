// The caption over the show: its place at the bottom left, lines cut to the area and kept below a
// line at the top, an outline that keeps it legible on white and on black, and its part in the
// composer's fade.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/base/text_cells.h"
#include "platform/gdi/text_drawing.h"
#include "slideshow/caption_layer.h"
#include "slideshow/show_composer.h"

namespace {

// Text drawn as solid white cells, half the font's height a cell across, and remembered.
std::vector<std::string> drawnLines;

bool MeasureCells(const TextRequest& request, SIZE* size) {
    const LONG height = std::abs(request.font.lfHeight);
    *size = SIZE{static_cast<LONG>(TextCells(request.text)) * (height / 2), height};
    return true;
}

bool DrawCells(Surface& surface, const TextRequest& request) {
    SIZE size;
    MeasureCells(request, &size);
    drawnLines.emplace_back(request.text);
    for (int y = std::max(0, request.y); y < std::min<int>(surface.height, request.y + size.cy);
         ++y)
        for (int x = std::max(0, request.x); x < std::min<int>(surface.width, request.x + size.cx);
             ++x)
            surface.Row(y)[x] = 0xFF000000u | request.textColor;
    return true;
}

class CaptionLayerTest : public testing::Test {
protected:
    void SetUp() override {
        drawnLines.clear();
        SetTextDrawer(DrawCells, MeasureCells);
    }
    void TearDown() override { SetTextDrawer(nullptr, nullptr); }
};

constexpr int kW = 400;
constexpr int kH = 300;
constexpr int kLine = 20;  // margin 10, outline 2

std::uint8_t TextAt(const CaptionLayer& c, int x, int y) {
    const int w = c.place.right - c.place.left;
    return c.text[static_cast<std::size_t>((y - c.place.top) * w + (x - c.place.left))];
}
std::uint8_t OutlineAt(const CaptionLayer& c, int x, int y) {
    const int w = c.place.right - c.place.left;
    return c.outline[static_cast<std::size_t>((y - c.place.top) * w + (x - c.place.left))];
}

TEST_F(CaptionLayerTest, LinesStandAtTheBottomLeftWithAnOutlineAroundThem) {
    const CaptionLayer c = MakeCaptionLayer({"2019-07-14", "2019/summer"}, kW, kH, kLine, 0);
    ASSERT_FALSE(c.Empty());
    EXPECT_EQ(drawnLines, (std::vector<std::string>{"2019-07-14", "2019/summer"}));
    // Two lines of 20 pixels above a margin of 10, the outline 2 around them; the longer line is
    // 11 cells of 10 pixels.
    EXPECT_EQ(c.place.left, 8);
    EXPECT_EQ(c.place.right, 10 + 110 + 2);
    EXPECT_EQ(c.place.bottom, kH - 10 + 2);
    EXPECT_EQ(c.place.top, kH - 10 - 40 - 2);
    // The text's first pixel, and the outline just outside it where no text is.
    EXPECT_EQ(TextAt(c, 10, kH - 50), 255);
    EXPECT_EQ(OutlineAt(c, 10, kH - 50), 255);
    EXPECT_EQ(TextAt(c, 8, kH - 52), 0);
    EXPECT_EQ(OutlineAt(c, 8, kH - 52), 255);
    // Beyond the first line's end (10 cells) the second line's row holds text, the first's none.
    EXPECT_EQ(TextAt(c, 115, kH - 45), 0);
    EXPECT_EQ(TextAt(c, 115, kH - 25), 255);
}

TEST_F(CaptionLayerTest, LinesFitTheAreaAndStayBelowTheTopLine) {
    struct Case {
        const char* name;
        std::vector<CString> lines;
        int width;
        int clearTop;
        std::vector<std::string> drawn;
    } cases[] = {
        // 200 pixels hold 18 cells beside the margins: 17 and the ellipsis.
        {"a long line is cut", {"abcdefghijklmnopqrstuvwxyz"}, 200, 0,
         {"abcdefghijklmnopq\xE2\x80\xA6"}},
        {"a wide character is never split", {"年年年年年年年年年年年年年年"}, 200, 0,
         {"年年年年年年年年\xE2\x80\xA6"}},
        {"empty lines are skipped", {"", "b", ""}, kW, 0, {"b"}},
        // Room for one line below 250: the last one stays.
        {"the first line gives way to the top line", {"date", "folder"}, kW, kH - 50,
         {"folder"}},
        {"no room at all", {"date"}, kW, kH - 20, {}},
        {"no lines", {}, kW, 0, {}},
    };
    for (const Case& c : cases) {
        drawnLines.clear();
        const CaptionLayer caption = MakeCaptionLayer(c.lines, c.width, kH, kLine, c.clearTop);
        EXPECT_EQ(drawnLines, c.drawn) << c.name;
        EXPECT_EQ(caption.Empty(), c.drawn.empty()) << c.name;
        if (!caption.Empty()) {
            EXPECT_LE(caption.place.right, c.width) << c.name;
            EXPECT_GE(caption.place.top, c.clearTop) << c.name;
        }
    }
}

TEST_F(CaptionLayerTest, WithoutAWayToDrawTextThereIsNoCaption) {
    SetTextDrawer(nullptr, nullptr);
    EXPECT_TRUE(MakeCaptionLayer({"2019-07-14"}, kW, kH, kLine, 0).Empty());
}

// On a white picture and on a black one the caption shows white text edged in black.
TEST_F(CaptionLayerTest, ReadsOnWhiteAndOnBlack) {
    const CaptionLayer c = MakeCaptionLayer({"x"}, kW, kH, kLine, 0);
    for (const std::uint32_t under : {0xFFFFFFFFu, 0xFF000000u, 0xFF808080u}) {
        Surface surface;
        surface.Resize(kW, kH);
        std::fill(surface.pixels.begin(), surface.pixels.end(), under);
        surface.TakeChanged();
        BlendCaption(c, surface, 0, 0);
        EXPECT_EQ(surface.Row(kH - 25)[12], 0xFFFFFFFFu) << std::hex << under;  // text
        EXPECT_EQ(surface.Row(kH - 31)[12], 0xFF000000u) << std::hex << under;  // outline
        EXPECT_EQ(surface.Row(kH - 40)[12], under) << std::hex << under;        // above it
        EXPECT_EQ(surface.changed.left, c.place.left);
        EXPECT_EQ(surface.changed.bottom, c.place.bottom);
    }
}

// A frame of one colour filling the whole W × H area, with a caption.
ShowFrame CaptionedFrame(std::uint32_t color, std::vector<CString> lines) {
    ShowFrame frame;
    frame.areaWidth = kW;
    frame.areaHeight = kH;
    frame.target = RECT{0, 0, kW, kH};
    frame.pixels.Resize(kW, kH);
    std::fill(frame.pixels.pixels.begin(), frame.pixels.pixels.end(), color);
    const PanView whole{0, 0, kW, kH};
    frame.path = {whole, whole};
    frame.caption = MakeCaptionLayer(lines, kW, kH, kLine, 0);
    return frame;
}

// Mid-fade, the caption of each picture is half there: it fades with its picture.
TEST_F(CaptionLayerTest, ACaptionFadesWithItsPicture) {
    ShowComposer composer(1000, RGB(0, 0, 0));
    composer.Show(CaptionedFrame(0xFF0000FFu, {"old"}), 0);
    composer.Show(CaptionedFrame(0xFF0000FFu, {"a newer line"}), 1000);
    Surface surface;
    surface.Resize(kW, kH);
    composer.Render(surface, RECT{0, 0, kW, kH}, 1500);
    const std::uint32_t both = surface.Row(kH - 25)[12];     // text in both captions
    const std::uint32_t newOnly = surface.Row(kH - 25)[80];  // beyond "old"
    EXPECT_EQ(both, 0xFFFFFFFFu);
    EXPECT_NE(newOnly, 0xFFFFFFFFu);
    // Blue under the old caption, white in the new one: half of each.
    EXPECT_EQ(newOnly & 0xFF, 0xFFu);
    EXPECT_NEAR(static_cast<int>((newOnly >> 16) & 0xFF), 0x80, 2);
    composer.Render(surface, RECT{0, 0, kW, kH}, 2000);
    EXPECT_EQ(surface.Row(kH - 25)[80], 0xFFFFFFFFu);
}

// A caption of the last picture, outside every picture's place, is drawn over with the background
// when the next picture has none, also by a frame that redraws only what changes.
TEST_F(CaptionLayerTest, APartialFrameClearsTheLastCaption) {
    ShowComposer composer(0, RGB(0, 0, 0));
    ShowFrame small = CaptionedFrame(0xFF0000FFu, {"caption"});
    small.target = RECT{100, 0, 200, 100};
    small.pixels.Resize(100, 100);
    composer.Show(std::move(small), 0);
    Surface surface;
    surface.Resize(kW, kH);
    composer.Render(surface, RECT{0, 0, kW, kH}, 0);
    ASSERT_EQ(surface.Row(kH - 25)[12], 0xFFFFFFFFu);
    ShowFrame next = CaptionedFrame(0xFF0000FFu, {});
    next.target = RECT{100, 0, 200, 100};
    next.pixels.Resize(100, 100);
    composer.Show(std::move(next), 10);
    composer.Render(surface, RECT{0, 0, kW, kH}, 10, false);
    EXPECT_EQ(surface.Row(kH - 25)[12], 0xFF000000u);
}

}  // namespace
