// The moving show's window on the fake display: frames asked for only while something moves,
// a fade drawn by the show's clock, a late picture waited for, input during a fade.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "held_reads.h"
#include "platform/window/message_queue.h"
#include "saver_wnd_probe.h"
#include "support/fake_display.h"
#include "support/picture_files.h"
#include "support/temp_folder.h"

namespace {

constexpr COLORREF kBackground = RGB(0x40, 0x20, 0x10);
constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;

class ShowMotionTest : public testing::Test {
protected:
    void SetUp() override {
        display = FakeDisplay::Install();
        ASSERT_TRUE(WriteSolidBmp(folder / "a.bmp", 64, 48, RGB(255, 0, 0), 24));
        ASSERT_TRUE(WriteSolidBmp(folder / "b.bmp", 64, 48, RGB(0, 0, 255), 24));
    }
    void TearDown() override {
        if (IsWindow(hwnd))
            DestroyWindow(hwnd);
        DrainMessages();
    }

    SaverSettings Settings(int fade, bool pan) const {
        SaverSettings settings = SettingsFor(folder.Path() + "/");
        settings.bgColor = kBackground;
        settings.waitSec = 2;
        settings.fade = fade;
        settings.pan = pan;
        return settings;
    }

    // The full-screen window on the show's clock `now`, its first picture read and shown. The
    // pictures are of the window's size: without the photo settings, a test's read function
    // stays the reader's.
    void Open(const SaverSettings& settings, PictureReader::ReadFunction read = nullptr,
              RECT rect = RECT{0, 0, 64, 48}) {
        window = new SaverWndProbe(settings);
        if (window->composer)
            window->clock = [this] { return now; };
        if (read)
            window->UseReadFunction(std::move(read));
        ASSERT_TRUE(window->Create(WS_EX_TOPMOST, WS_POPUP | WS_VISIBLE, &rect, nullptr));
        hwnd = window->m_hWnd;
        native = display->WindowOf(hwnd);
        Settle();
    }
    void Settle() {
        if (IsWindow(hwnd))
            window->WaitForPicture();
        Pump();
    }
    void Pump() {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message != WM_QUIT)
                DispatchMessage(&msg);
        }
    }
    // The screen's next refresh at `at`: the frame asked for, drawn. False when none was asked.
    bool FrameAt(std::int64_t at) {
        now = at;
        if (!native->GiveFrame())
            return false;
        Pump();
        return true;
    }
    // The step the timer makes, at `at`, with the next picture read.
    void StepAt(std::int64_t at) {
        now = at;
        window->ShowNextImage();
        Settle();
    }
    std::uint32_t Pixel(int x, int y) const { return native->params.surface->Row(y)[x]; }

    FakeDisplay* display = nullptr;
    FakeDisplay::Window* native = nullptr;
    TempFolder folder;
    SaverWndProbe* window = nullptr;
    HWND hwnd = nullptr;
    std::int64_t now = 0;
};

TEST_F(ShowMotionTest, AStillShowPaintsOncePerPictureAndAsksForNoFrame) {
    Open(Settings(0, false));
    EXPECT_EQ(window->composer, nullptr);
    const int presents = native->presents;
    StepAt(0);
    StepAt(0);
    EXPECT_EQ(native->presents - presents, 2);
    EXPECT_EQ(native->frameRequests, 0);
    EXPECT_EQ(Pixel(32, 24), kRed);
}

// Over two monitors with each its own picture, the second monitor's picture fades in on the same
// clock as the primary's, and frames are asked for while either moves.
TEST_F(ShowMotionTest, EachMonitorFadesItsOwnPicture) {
    display->monitors = std::vector<RECT>{{0, 0, 64, 48}, {64, 0, 128, 48}};
    SaverSettings settings = Settings(1000, false);
    settings.monitors = MONITORS_EACH;
    Open(settings, nullptr, RECT{0, 0, 128, 48});
    ASSERT_TRUE(FrameAt(500));
    EXPECT_NE(Pixel(32, 24), kRed);
    EXPECT_NE(Pixel(32, 24), kBackground);
    EXPECT_NE(Pixel(96, 24), kBlue);
    EXPECT_NE(Pixel(96, 24), kBackground);
    ASSERT_TRUE(FrameAt(1000));
    EXPECT_EQ(Pixel(32, 24), kRed);
    EXPECT_EQ(Pixel(96, 24), kBlue);
    EXPECT_FALSE(FrameAt(1100));  // nothing moves any more
}

// The first picture fades in from the background, the next one over it, each over its time by
// the clock; once nothing moves, no frame is asked for.
TEST_F(ShowMotionTest, AFadeFollowsTheClockAndThenRests) {
    Open(Settings(1000, false));
    ASSERT_TRUE(FrameAt(500));
    EXPECT_NE(Pixel(32, 24), kRed);
    ASSERT_TRUE(FrameAt(1000));
    EXPECT_EQ(Pixel(32, 24), kRed);
    EXPECT_FALSE(FrameAt(1100));  // at rest
    StepAt(2000);
    ASSERT_TRUE(FrameAt(2500));
    EXPECT_EQ(Pixel(32, 24), 0xFF7F007Fu);
    ASSERT_TRUE(FrameAt(3200));  // a late frame ends the fade on time
    EXPECT_EQ(Pixel(32, 24), kBlue);
    EXPECT_FALSE(FrameAt(3300));
}

// The clock goes on between drawing a frame and asking whether anything still moves: a frame
// drawn a moment before the fade's end is followed by one that shows its end.
TEST_F(ShowMotionTest, TheFadesLastMomentIsAlwaysDrawn) {
    Open(Settings(1000, false));
    window->clock = [this] { return now++; };
    now = 999;
    ASSERT_TRUE(native->GiveFrame());
    Pump();
    EXPECT_NE(Pixel(32, 24), kRed);
    ASSERT_TRUE(native->GiveFrame());
    Pump();
    EXPECT_EQ(Pixel(32, 24), kRed);
}

// A pan keeps asking for frames for the picture's whole time: its interval and the fade.
TEST_F(ShowMotionTest, APanMovesForTheWholeIntervalAndFade) {
    Open(Settings(500, true));
    for (std::int64_t at = 16; at < 2500; at += 500)
        EXPECT_TRUE(FrameAt(at)) << at;
    EXPECT_TRUE(FrameAt(2500));
    EXPECT_FALSE(FrameAt(2600));
}

// A picture still being read when its time comes is waited for with the last one on screen; its
// fade starts when it arrives.
TEST_F(ShowMotionTest, ALatePictureFadesInWhenItArrives) {
    ASSERT_TRUE(WriteSolidBmp(folder / "c.bmp", 64, 48, RGB(255, 0, 0), 24));
    HeldReads reads;
    reads.Hold("c.bmp");
    Open(Settings(1000, false), reads.Function());
    now = 2000;
    window->ShowNextImage();  // b.bmp; c.bmp's read ahead is held back
    Pump();
    ASSERT_TRUE(FrameAt(3000));
    ASSERT_EQ(Pixel(32, 24), kBlue);
    now = 4000;
    window->ShowNextImage();
    Pump();
    EXPECT_FALSE(FrameAt(4100));
    EXPECT_EQ(Pixel(32, 24), kBlue);  // the last picture stays
    now = 5000;
    reads.Release();
    Settle();
    ASSERT_TRUE(FrameAt(5500));
    EXPECT_EQ(Pixel(32, 24), 0xFF7F007Fu);  // half way from blue to red, from its arrival
}

TEST_F(ShowMotionTest, AKeyDuringAFadeEndsTheShow) {
    Open(Settings(1000, true));
    ASSERT_TRUE(FrameAt(300));
    PostMessage(hwnd, WM_KEYDOWN, 'A', 0);
    Pump();
    Pump();
    EXPECT_FALSE(IsWindow(hwnd));
}

}  // namespace
