// Fonts, MulDiv and text output through the display, on a fake display.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "platform/window/wnd.h"
#include "support/fake_display.h"

namespace {

// Worked values: 10 * 96 / 72 = 13.33 gives -13, and 10 * 120 / 72 = 16.67 gives -17. A half
// rounds away from zero, so 3 / -2 = -1.5 gives -2. INT_MIN * -1 = 2^31 does not fit in an int, so
// it fails as -1.
TEST(MulDiv, RoundsHalvesAwayFromZeroAndFailsAsMinusOne) {
    struct Case {
        int a, b, c, expected;
    } cases[] = {
        {10, -96, 72, -13},  // 10 points at 96 dots per inch
        {6, -96, 72, -8},
        {18, -96, 72, -24},
        {10, -120, 72, -17},  // -16.67
        {1, 1, 2, 1},         // 0.5
        {-1, 1, 2, -1},       // -0.5
        {1, -1, -2, 1},
        {3, 1, -2, -2},  // -1.5
        {5, 1, 3, 2},    // 1.67
        {4, 1, 3, 1},    // 1.33
        {0, 5, 7, 0},
        {7, 3, 0, -1},                         // division by zero
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},  // the product needs 64 bits
        {INT_MAX, 2, 1, -1},                   // the result does not fit
        {INT_MIN, 1, 1, INT_MIN},
        {INT_MIN, -1, 1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
    }
}

class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fake display is installed before the window is made, so every device context the
        // tests get draws into it.
        display = FakeDisplay::Install();
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 64, 32, nullptr, nullptr));
    }
    void TearDown() override { wnd.DestroyWindow(); }

    FakeDisplay* display = nullptr;
    CWnd wnd;
};

TEST_F(TextTest, FontHeightFromPointsUsesTheWindowResolution) {
    struct Case {
        int dpi, points, height;
    } cases[] = {{96, 10, -13}, {96, 6, -8}, {96, 18, -24}, {120, 10, -17}, {144, 6, -12}};
    for (const Case& c : cases) {
        // A fresh device context is taken on each pass, so it reads the resolution just set. At
        // 144 dpi, 6 * 144 / 72 = 12 gives -12.
        display->dpi = c.dpi;
        CDC* dc = wnd.GetDC();
        EXPECT_EQ(MulDiv(c.points, -dc->GetDeviceCaps(LOGPIXELSY), 72), c.height)
            << c.points << " points at " << c.dpi;
        // Any index other than LOGPIXELSY gives 0.
        EXPECT_EQ(dc->GetDeviceCaps(LOGPIXELSY + 1), 0);
        wnd.ReleaseDC(dc);
    }
}

TEST_F(TextTest, TextOutHandsTheSelectedFontColorsAndByteLengthToTheDisplay) {
    LOGFONT description;
    std::memset(&description, 0, sizeof description);
    description.lfHeight = -13;
    description.lfWeight = FW_NORMAL;
    description.lfCharSet = SHIFTJIS_CHARSET;
    description.lfClipPrecision = CLIP_LH_ANGLES;
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&description));

    CDC* dc = wnd.GetDC();
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(0xFFFFFF);
    // The previous font is kept so it can be selected back before the device context is released.
    CFont* previous = dc->SelectObject(&font);
    ASSERT_NE(previous, nullptr);
    const char* text = "[1] / 写真.png";  // 10 ASCII bytes and two 3-byte characters
    ASSERT_TRUE(dc->TextOut(3, 4, text, static_cast<int>(std::strlen(text))));
    dc->SelectObject(previous);
    ASSERT_TRUE(dc->TextOut(0, 0, "ab", 1));  // the length counts, not the terminator
    wnd.ReleaseDC(dc);

    // Each TextOut call is recorded in order, so entry 0 is the call with the created font and
    // entry 1 is the call after the restore.
    ASSERT_EQ(display->texts.size(), 2u);
    const FakeDisplay::DrawnText& drawn = display->texts[0];
    EXPECT_EQ(drawn.x, 3);
    EXPECT_EQ(drawn.y, 4);
    EXPECT_EQ(drawn.text, text);
    EXPECT_EQ(drawn.text.size(), 16u);
    EXPECT_EQ(drawn.font.lfHeight, -13);
    EXPECT_EQ(drawn.font.lfCharSet, SHIFTJIS_CHARSET);
    EXPECT_EQ(drawn.font.lfClipPrecision, CLIP_LH_ANGLES);
    EXPECT_EQ(drawn.textColor, 0xFFFFFFu);
    EXPECT_EQ(drawn.bkMode, TRANSPARENT);
    // The previous font was the device context's default, which is back after the restore.
    EXPECT_EQ(display->texts[1].text, "a");
    EXPECT_EQ(display->texts[1].font.lfHeight, 0);
    EXPECT_EQ(display->texts[1].font.lfCharSet, ANSI_CHARSET);
    // The font is deleted only after it has been selected out, so no device context still holds
    // it.
    EXPECT_TRUE(font.DeleteObject());
}

TEST_F(TextTest, FontWrapperFollowsItsFont) {
    LOGFONT description{};
    description.lfHeight = -8;
    std::strcpy(description.lfFaceName, "IPAGothic");
    HFONT handle = CreateFontIndirect(&description);
    CFont* wrapper = CFont::FromHandle(handle);
    // Asking twice for the same handle gives the same wrapper object, not a new one.
    EXPECT_EQ(CFont::FromHandle(handle), wrapper);
    LOGFONT back{};
    ASSERT_TRUE(wrapper->GetLogFont(&back));
    EXPECT_STREQ(back.lfFaceName, "IPAGothic");
    EXPECT_EQ(back.lfHeight, -8);
    EXPECT_TRUE(DeleteObject(handle));  // the wrapper goes with the font, never deletes it
    EXPECT_EQ(CFont::FromHandle(nullptr), nullptr);
    EXPECT_EQ(CreateFontIndirect(nullptr), nullptr);
}

}  // namespace
