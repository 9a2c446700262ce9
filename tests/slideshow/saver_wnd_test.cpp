// The slideshow window on the fake display: creation in both modes, the closing rules, the mouse
// rule, the timer, painting, and the texts it draws.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "codecs/codec_fixtures.h"
#include "held_folders.h"
#include "held_reads.h"
#include "imagelib/image_file.h"
#include "imagelib/pixel_rows.h"
#include "platform/window/message_queue.h"
#include "platform/window/paint_dc.h"
#include "saver_wnd_probe.h"
#include "slideshow/info_line.h"
#include "slideshow/placement.h"
#include "support/bmp_fixture.h"
#include "support/captured_stderr.h"
#include "support/fake_display.h"
#include "support/picture_files.h"
#include "support/special_files.h"
#include "support/temp_folder.h"
#include "support/texts_in_language.h"

namespace {

constexpr std::uint32_t kParentId = 0x1234;  // a foreign window of 152 x 112
constexpr COLORREF kBackground = RGB(0x40, 0x20, 0x10);
// The screen of a chosen folder that gives no picture.
constexpr char kNothingToShow[] = "このフォルダには表示できる画像がありません";

enum Mode { kRun, kPreview };

const char* ModeName(Mode mode) {
    return mode == kRun ? "run" : "preview";
}

// A surface pixel of the colour.
std::uint32_t Argb(COLORREF color) {
    return 0xFF000000u | (std::uint32_t{GetRValue(color)} << 16) |
           (std::uint32_t{GetGValue(color)} << 8) | GetBValue(color);
}

class SaverWndTest : public testing::Test {
protected:
    void SetUp() override {
        display = FakeDisplay::Install();
        display->foreignWindows[kParentId] = {152, 112};
        SaverWndProbe::deleted = 0;
    }
    void TearDown() override {
        if (IsWindow(hwnd))
            DestroyWindow(hwnd);
        DrainMessages();
    }

    std::string Folder() const { return folder.Path() + "/"; }
    SaverSettings Settings(int waitSec = 2) const {
        SaverSettings settings = SettingsFor(Folder());
        settings.bgColor = kBackground;
        settings.waitSec = waitSec;
        return settings;
    }
    void AddPicture(const std::string& name, int width, int height, COLORREF color = RGB(255, 0, 0),
                    int depth = 24) {
        ASSERT_TRUE(WriteSolidBmp(folder / name, width, height, color, depth)) << name;
    }

    // The window as the application opens it in that mode, with its first messages handled.
    // Null when it could not be made.
    SaverWndProbe* Open(const SaverSettings& settings, Mode mode,
                        PictureReader::ReadFunction read = nullptr) {
        auto* wnd = new SaverWndProbe(settings);
        if (folderHook)
            wnd->UseFolderHook(folderHook);
        if (read)
            wnd->UseReadFunction(std::move(read));
        BOOL made;
        if (mode == kRun) {
            made = wnd->Create(WS_EX_TOPMOST, WS_POPUP | WS_VISIBLE, &runRect, nullptr);
        } else {
            const RECT rect{0, 0, 152, 112};
            CWnd* parent =
                CWnd::FromHandle(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(parentId)));
            made = wnd->Create(0, WS_CHILD | WS_VISIBLE, &rect, parent);
        }
        if (!made) {
            delete wnd;
            return nullptr;
        }
        hwnd = wnd->m_hWnd;
        window = wnd;
        Settle();
        return wnd;
    }

    // Lets the listing of the folders below end, takes what it found, then settles.
    void ListingDone() {
        window->WaitForListing();
        Pump();
        Settle();
    }

    // Lets the reader's thread finish what it reads (the picture shown now, and the next one
    // read ahead), then dispatches what is waiting.
    void Settle() {
        if (IsWindow(hwnd))
            window->WaitForPicture();
        Pump();
    }

    // Dispatches what is waiting, without waiting for more; notes the quit message.
    void Pump() {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                quitCode = static_cast<int>(msg.wParam);
                continue;
            }
            DispatchMessage(&msg);
        }
    }
    // Lets the virtual clock run to the next timer message and dispatches everything up to it,
    // then lets the reads it started finish.
    void Tick() {
        TickOnly();
        Settle();
    }
    void TickOnly() {
        MSG msg;
        while (GetMessage(&msg, nullptr, 0, 0) > 0) {
            DispatchMessage(&msg);
            if (msg.message == WM_TIMER)
                return;
        }
        ADD_FAILURE() << "no timer message came";
    }
    bool Closed() const { return !IsWindow(hwnd); }
    SaverWndProbe* window = nullptr;  // the window Open made last
    // Destroys the window and takes its quit message, so that the next window starts afresh.
    void CloseNow() {
        DestroyWindow(hwnd);
        Pump();
        quitCode = -1;
    }

    std::uint32_t Pixel(int x, int y) const {
        HDC dc = ::GetDC(hwnd);
        const std::uint32_t pixel = dc->surface->Row(y)[x];
        ::ReleaseDC(hwnd, dc);
        return pixel;
    }
    const FakeDisplay::DrawnText& LastText() const { return display->texts.back(); }

    FakeDisplay* display = nullptr;
    TempFolder folder;
    HWND hwnd = nullptr;
    std::uint32_t parentId = kParentId;
    PictureListing::FolderHook folderHook;  // Open lists the folders below with it when set
    RECT runRect{0, 0, 1024, 768};          // where Open makes a run mode window
    int quitCode = -1;                      // the quit message's code, -1 while none came
};

TEST_F(SaverWndTest, RunModeIsATopMostPopUpOverTheScreen) {
    AddPicture("a.bmp", 8, 8);
    SaverWndProbe* wnd = Open(Settings(), kRun);
    ASSERT_NE(wnd, nullptr);
    const NativeWindowParams& params = display->created.back();
    EXPECT_TRUE(params.popup);
    EXPECT_TRUE(params.topmost);
    EXPECT_TRUE(params.visible);
    EXPECT_EQ(params.parent, nullptr);
    EXPECT_EQ(params.rect.right, 1024);
    EXPECT_EQ(params.rect.bottom, 768);
    EXPECT_FALSE(wnd->isPreview);
    EXPECT_EQ(wnd->wndRect.right, 1024);
    EXPECT_EQ(wnd->wndRect.bottom, 768);
}

TEST_F(SaverWndTest, PreviewIsAChildOfTheForeignWindow) {
    AddPicture("a.bmp", 8, 8);
    SaverWndProbe* wnd = Open(Settings(), kPreview);
    ASSERT_NE(wnd, nullptr);
    const NativeWindowParams& params = display->created.back();
    EXPECT_EQ(ForeignWindowId(params.parent), kParentId);
    EXPECT_FALSE(params.popup);
    EXPECT_FALSE(params.topmost);
    EXPECT_EQ(params.rect.right, 152);
    EXPECT_EQ(params.rect.bottom, 112);
    EXPECT_TRUE(wnd->isPreview);
}

TEST_F(SaverWndTest, AParentThatNamesNoWindowFailsWithNothingShownOrTimed) {
    AddPicture("a.bmp", 8, 8);
    parentId = 0x999;
    EXPECT_EQ(Open(Settings(), kPreview), nullptr);
    EXPECT_TRUE(display->live.empty());
    EXPECT_TRUE(display->timers.empty());
    EXPECT_EQ(SaverWndProbe::deleted, 1);  // only by the caller
}

TEST_F(SaverWndTest, TheCursorIsInvisibleInBothModes) {
    AddPicture("a.bmp", 8, 8);
    const HCURSOR invisible = LoadCursorResource(129);
    ASSERT_NE(invisible, nullptr);
    for (int y = 0; y < invisible->height; ++y) {
        for (int x = 0; x < invisible->width; ++x)
            ASSERT_TRUE(invisible->AndBit(x, y) && !invisible->XorBit(x, y));
    }
    for (Mode mode : {kRun, kPreview}) {
        SaverWndProbe* wnd = Open(Settings(), mode);
        ASSERT_NE(wnd, nullptr);
        EXPECT_EQ(display->created.back().cursor, invisible) << ModeName(mode);
        FakeDisplay::Window* native = display->WindowOf(hwnd);
        wnd->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd),
                         MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(native->cursor, invisible) << ModeName(mode);
        CloseNow();
    }
}

struct Input {
    const char* name;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool closesRun;
    bool closesPreview;
};

const Input kInputs[] = {
    {"key", WM_KEYDOWN, 'A', 1, true, false},
    {"escape", WM_KEYDOWN, VK_ESCAPE, 1, true, false},
    {"left button", WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 4), true, false},
    {"middle button", WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(3, 4), true, false},
    {"right button", WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(3, 4), true, false},
    {"alt with a key", WM_SYSKEYDOWN, 'A', MAKELPARAM(1, KF_ALTDOWN), true, true},
    {"F10", WM_SYSKEYDOWN, VK_F10, 1, true, true},
    {"window inactive", WM_ACTIVATE, WA_INACTIVE, 0, true, true},
    {"window active", WM_ACTIVATE, WA_ACTIVE, 0, false, false},
    {"window clicked active", WM_ACTIVATE, WA_CLICKACTIVE, 0, false, false},
    {"application inactive", WM_ACTIVATEAPP, FALSE, 0, true, true},
    {"application active", WM_ACTIVATEAPP, TRUE, 0, false, false},
    {"frame inactive", WM_NCACTIVATE, FALSE, 0, false, false},
    {"screen saver command", WM_SYSCOMMAND, SC_SCREENSAVE, 0, false, false},
    {"close command", WM_SYSCOMMAND, SC_CLOSE, 0, false, false},
    {"close command with low bits", WM_SYSCOMMAND, SC_CLOSE | 0x2, 0, true, true},
    {"screen saver command with low bits", WM_SYSCOMMAND, SC_SCREENSAVE | 0x1, 0, false, false},
    {"key released", WM_KEYUP, 'A', MAKELPARAM(1, KF_UP | KF_REPEAT), false, false},
    {"button released", WM_LBUTTONUP, 0, MAKELPARAM(3, 4), false, false},
    {"double click", 0x0203, MK_LBUTTON, MAKELPARAM(3, 4), false, false},
    {"wheel", 0x020A, MAKEWPARAM(0, 120), MAKELPARAM(3, 4), false, false},
    {"timer", WM_TIMER, SAVER_TIMER_ID, 0, false, false},
};

TEST_F(SaverWndTest, WhatClosesTheWindowInEachMode) {
    AddPicture("a.bmp", 8, 8);
    for (Mode mode : {kRun, kPreview}) {
        for (const Input& input : kInputs) {
            SCOPED_TRACE(std::string(ModeName(mode)) + ": " + input.name);
            SaverWndProbe::deleted = 0;
            quitCode = -1;
            ASSERT_NE(Open(Settings(), mode), nullptr);
            ASSERT_TRUE(::PostMessage(hwnd, input.message, input.wParam, input.lParam));
            Pump();
            const bool closes = mode == kRun ? input.closesRun : input.closesPreview;
            EXPECT_EQ(Closed(), closes);
            if (closes) {
                EXPECT_EQ(quitCode, 0);
                EXPECT_EQ(SaverWndProbe::deleted, 1);
                EXPECT_TRUE(display->timers.empty());
            } else {
                EXPECT_EQ(quitCode, -1);
                CloseNow();
            }
        }
    }
}

TEST_F(SaverWndTest, SwallowedMessagesGetNoDefaultProcessing) {
    struct Case {
        UINT message;
        WPARAM wParam;
        bool defaulted;
    } cases[] = {
        {WM_SYSCOMMAND, SC_SCREENSAVE, false},
        {WM_SYSCOMMAND, SC_CLOSE, false},
        {WM_SYSCOMMAND, SC_SCREENSAVE | 0xF, true},
        {WM_SYSCOMMAND, SC_KEYMENU, true},
        {WM_NCACTIVATE, FALSE, false},
        {WM_NCACTIVATE, TRUE, true},
        {WM_ACTIVATE, WA_INACTIVE, true},
        {WM_KEYDOWN, 'A', true},
        {WM_TIMER, 0, true},
    };
    AddPicture("a.bmp", 8, 8);
    SaverWndProbe* wnd = Open(Settings(), kPreview);
    ASSERT_NE(wnd, nullptr);
    for (const Case& c : cases) {
        wnd->defaulted.clear();
        wnd->SendMessage(c.message, c.wParam, 0);
        EXPECT_EQ(wnd->defaulted == std::vector<UINT>{c.message}, c.defaulted)
            << std::hex << c.message << " " << c.wParam;
    }
    EXPECT_EQ(wnd->SendMessage(WM_NCACTIVATE, FALSE, 0), FALSE);
    EXPECT_EQ(wnd->SendMessage(WM_NCACTIVATE, TRUE, 0), TRUE);
}

TEST_F(SaverWndTest, MouseRule) {
    struct Move {
        int x, y;
        bool closed;  // afterwards
    };
    struct Case {
        Mode mode;
        std::vector<Move> moves;
    } cases[] = {
        {kRun, {{100, 200, false}, {100, 200, false}, {101, 200, true}}},
        {kRun, {{0, 0, false}, {0, 1, true}}},
        {kRun, {{512, 384, false}, {512, 384, false}, {511, 383, true}}},
        {kPreview, {{1, 1, false}, {5, 5, false}, {100, 100, false}}},
    };
    AddPicture("a.bmp", 8, 8);
    for (const Case& c : cases) {
        SaverWndProbe* wnd = Open(Settings(), c.mode);
        ASSERT_NE(wnd, nullptr);
        for (const Move& move : c.moves) {
            ::PostMessage(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(move.x, move.y));
            Pump();
            EXPECT_EQ(Closed(), move.closed) << ModeName(c.mode) << " " << move.x << "," << move.y;
        }
        if (c.mode == kPreview) {
            EXPECT_EQ(wnd->firstMouseX, -1);  // the preview does not even look
        }
        CloseNow();
    }
}

TEST_F(SaverWndTest, SeveralClosesInARowEndTheWindowOnce) {
    AddPicture("a.bmp", 8, 8);
    ASSERT_NE(Open(Settings(), kRun), nullptr);
    ::PostMessage(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
    ::PostMessage(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    ::PostMessage(hwnd, WM_KEYDOWN, 'A', 1);
    ::PostMessage(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    ::PostMessage(hwnd, WM_SYSKEYDOWN, VK_F10, 1);
    Pump();
    EXPECT_TRUE(Closed());
    EXPECT_EQ(SaverWndProbe::deleted, 1);
    EXPECT_EQ(quitCode, 0);
}

TEST_F(SaverWndTest, TheForeignParentsEndClosesThePreview) {
    AddPicture("a.bmp", 8, 8);
    ASSERT_NE(Open(Settings(), kPreview), nullptr);
    const HWND window = hwnd;
    display->QueueEvent([window] { DisplayWindowGone(window); });
    EXPECT_EQ(AfxRunMessageLoop(), 0);
    EXPECT_TRUE(Closed());
    EXPECT_EQ(SaverWndProbe::deleted, 1);
}

TEST_F(SaverWndTest, TheTimerStepsThroughTheListAndWraps) {
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"})
        AddPicture(name, 4, 4);
    for (int dispTurn : {DISP_TURN_ASCENDING, DISP_TURN_RANDOM}) {
        SCOPED_TRACE(dispTurn);
        SaverSettings settings = Settings(3);
        settings.dispTurn = dispTurn;
        SaverWndProbe* wnd = Open(settings, kRun);
        ASSERT_NE(wnd, nullptr);
        ASSERT_EQ(display->timers.size(), 1u);
        EXPECT_EQ(display->timers.begin()->second, 3000u);
        const std::vector<std::string> names = wnd->Names();
        auto expectedAt = [&](int step) {
            const int k = step % 3;
            return names[static_cast<std::size_t>(dispTurn == DISP_TURN_RANDOM ? wnd->order[k]
                                                                               : k)];
        };
        // The first picture is there before the first tick.
        EXPECT_EQ(wnd->currentName.str(), expectedAt(0));
        EXPECT_NE(wnd->image, nullptr);
        const std::uint64_t start = display->now;
        for (int step = 1; step <= 7; ++step) {
            Tick();
            EXPECT_EQ(wnd->currentName.str(), expectedAt(step)) << step;
            EXPECT_EQ(wnd->image->GetWidth(), 4);
            EXPECT_EQ(display->now - start, 3000u * static_cast<unsigned>(step));
        }
        CloseNow();
    }
}

// Each picture is read once, one step ahead, in the order of the show, and never on the window's
// own thread.
TEST_F(SaverWndTest, PicturesAreReadAheadOnAnotherThread) {
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"})
        AddPicture(name, 4, 4);
    HeldReads reads;
    SaverWndProbe* wnd = Open(Settings(), kRun, reads.Function());
    ASSERT_NE(wnd, nullptr);
    const std::vector<std::string> n = wnd->Names();  // the file system's order
    EXPECT_EQ(wnd->currentName.str(), n[0]);
    ASSERT_NE(wnd->image, nullptr);
    for (int step = 0; step < 4; ++step)
        Tick();
    EXPECT_EQ(wnd->currentName.str(), n[1]);
    // Five pictures shown, and the sixth read ahead for the next tick.
    EXPECT_EQ(reads.Names(), (std::vector<std::string>{n[0], n[1], n[2], n[0], n[1], n[2]}));
    for (std::thread::id thread : reads.Threads())
        EXPECT_NE(thread, std::this_thread::get_id());
}

// A picture whose read is late shows as the background alone and appears the moment it is read;
// ticks that come meanwhile are skipped, so the show neither skips it nor any other picture.
TEST_F(SaverWndTest, ASlowReadSkipsTicksNotPictures) {
    AddPicture("a.bmp", 1024, 768, RGB(255, 0, 0));
    AddPicture("b.bmp", 1024, 768, RGB(0, 255, 0));
    AddPicture("c.bmp", 1024, 768, RGB(0, 0, 255));
    HeldReads reads;
    SaverSettings settings = Settings();
    settings.info = true;
    SaverWndProbe* wnd = Open(settings, kRun, reads.Function());
    ASSERT_NE(wnd, nullptr);
    const std::vector<std::string> n = wnd->Names();
    const COLORREF third = n[2] == "a.bmp"   ? RGB(255, 0, 0)
                           : n[2] == "b.bmp" ? RGB(0, 255, 0)
                                             : RGB(0, 0, 255);
    reads.Hold(n[2]);
    TickOnly();  // the second picture, read ahead; the read of the third starts and is held
    EXPECT_EQ(wnd->currentName.str(), n[1]);
    const std::size_t texts = display->texts.size();
    TickOnly();  // the third is due but not read yet
    EXPECT_EQ(wnd->currentName.str(), n[2]);
    EXPECT_TRUE(wnd->imagePending);
    EXPECT_EQ(wnd->image, nullptr);
    EXPECT_EQ(Pixel(512, 384), Argb(kBackground));
    EXPECT_EQ(display->texts.size(), texts);  // neither an information line nor the message
    const int cursor = wnd->cursor;
    for (int late = 0; late < 2; ++late) {
        TickOnly();
        EXPECT_EQ(wnd->currentName.str(), n[2]);
        EXPECT_EQ(wnd->cursor, cursor);
    }
    reads.Release();
    Settle();
    EXPECT_FALSE(wnd->imagePending);
    ASSERT_NE(wnd->image, nullptr);
    EXPECT_EQ(Pixel(512, 384), Argb(third));
    EXPECT_NE(LastText().text.find("ﾌｧｲﾙ名[" + n[2] + "]"), std::string::npos);
    Tick();
    EXPECT_EQ(wnd->currentName.str(), n[0]);
}

// Closing while a picture is being read cancels the read instead of waiting for it.
TEST_F(SaverWndTest, ClosingCancelsTheReadInsteadOfWaitingForIt) {
    for (const char* name : {"a.bmp", "b.bmp"})
        AddPicture(name, 4, 4);
    HeldReads reads;
    SaverWndProbe* wnd = Open(Settings(), kRun, reads.Function());
    ASSERT_NE(wnd, nullptr);
    reads.Hold(wnd->Names()[0]);
    TickOnly();  // the second picture shows, the first is read ahead and held
    reads.WaitForReads(3);
    PostMessage(hwnd, WM_KEYDOWN, 'A', 0);
    Pump();
    EXPECT_TRUE(Closed());
    EXPECT_EQ(SaverWndProbe::deleted, 1);
    EXPECT_TRUE(reads.SawCancel());
}

TEST_F(SaverWndTest, TimerIntervalFromTheSeconds) {
    struct Case {
        int waitSec;
        UINT milliseconds;
    } cases[] = {
        {2, 2000},
        {1, 1000},
        {359, 359000},
        {0, 1000},
        {-1, 1000},
        {INT_MIN, 1000},
        {2147483, 2147483000u},
        {2147484, 0x7FFFFFFF},
        {INT_MAX, 0x7FFFFFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimerInterval(c.waitSec), c.milliseconds) << c.waitSec;
}

TEST_F(SaverWndTest, ASinglePictureIsReadAgainAtEveryTick) {
    AddPicture("only.bmp", 10, 10);
    SaverSettings settings = Settings();
    settings.info = true;
    SaverWndProbe* wnd = Open(settings, kRun);
    ASSERT_NE(wnd, nullptr);
    EXPECT_NE(LastText().text.find("画像ｻｲｽﾞ[10/10]"), std::string::npos);
    AddPicture("only.bmp", 20, 30);
    // The next tick's picture was read ahead while the first one showed, before the change.
    Tick();
    EXPECT_NE(LastText().text.find("画像ｻｲｽﾞ[10/10]"), std::string::npos);
    Tick();
    EXPECT_NE(LastText().text.find("画像ｻｲｽﾞ[20/30]"), std::string::npos);
    EXPECT_EQ(wnd->cursor, 0);
}

// The screen of an empty list says that the folder has no picture to show, or asks for a folder
// when none is chosen; a folder that cannot be listed is also told, in one line on standard error,
// and an empty or unchosen one is not.
TEST_F(SaverWndTest, AFolderThatCannotBeListedIsToldOnStandardError) {
    ASSERT_TRUE(WriteFile(folder / "file", "x"));
    const struct {
        std::string imagePath;
        bool told;
    } cases[] = {
        {Folder() + "missing/", true},
        {Folder() + "file/", true},
        {Folder(), false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.imagePath);
        SaverSettings settings = Settings();
        settings.imagePath = c.imagePath.c_str();
        display->texts.clear();
        testing::internal::CaptureStderr();
        SaverWndProbe* wnd = Open(settings, kRun);
        const std::string told = testing::internal::GetCapturedStderr();
        ASSERT_NE(wnd, nullptr);
        ASSERT_EQ(display->texts.size(), 1u);
        EXPECT_EQ(display->texts[0].text, c.imagePath.empty() ? kNoPictureMessage : kNothingToShow);
        if (c.told) {
            EXPECT_TRUE(
                told.starts_with("slidora: cannot list the picture folder '" + c.imagePath + "': "))
                << told;
            EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
        } else {
            EXPECT_EQ(told, "");
        }
        CloseNow();
    }
}

TEST_F(SaverWndTest, WithoutPicturesTheMessageStaysAndNoTimerRuns) {
    struct Case {
        Mode mode;
        bool info;
        int x, y;
        LONG height;
    } cases[] = {
        // Centred by the measured width (the fake display's cells are half the font's height
        // across): 42 cells of 12 pixels; in the preview 42 cells of 4 are wider than its 152
        // pixels, so the message starts at the left edge.
        {kRun, false, (1024 - 42 * 12) / 2, 375, -24},
        {kRun, true, (1024 - 42 * 12) / 2, 375, -24},
        {kPreview, false, 0, 53, -8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ModeName(c.mode));
        SaverSettings settings = Settings();
        settings.info = c.info;
        display->texts.clear();
        SaverWndProbe* wnd = Open(settings, c.mode);
        ASSERT_NE(wnd, nullptr);
        EXPECT_TRUE(display->timers.empty());
        EXPECT_EQ(wnd->image, nullptr);
        ASSERT_EQ(display->texts.size(), 1u);
        const FakeDisplay::DrawnText& text = display->texts[0];
        EXPECT_EQ(text.text, kNothingToShow);
        EXPECT_EQ(text.x, c.x);
        EXPECT_EQ(text.y, c.y);
        EXPECT_EQ(text.font.lfHeight, c.height);
        EXPECT_EQ(text.font.lfWeight, FW_NORMAL);
        EXPECT_EQ(text.font.lfCharSet, SHIFTJIS_CHARSET);
        EXPECT_EQ(text.font.lfClipPrecision, CLIP_LH_ANGLES);
        EXPECT_STREQ(text.font.lfFaceName, "");
        EXPECT_EQ(text.textColor, RGB(255, 255, 255));
        EXPECT_EQ(text.bkMode, TRANSPARENT);
        EXPECT_EQ(Pixel(0, 0), Argb(kBackground));
        // A repaint draws it again; nothing else ever happens.
        wnd->Invalidate();
        Pump();
        EXPECT_EQ(display->texts.size(), 2u);
        MSG msg;
        EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
        CloseNow();
    }
}

// In English the message is the catalogue's, centred by its own width.
TEST_F(SaverWndTest, WithoutPicturesTheMessageIsInTheUsersLanguage) {
    const TextsInLanguage english("en");
    SaverWndProbe* wnd = Open(Settings(), kRun);
    ASSERT_NE(wnd, nullptr);
    ASSERT_EQ(display->texts.size(), 1u);
    EXPECT_EQ(display->texts[0].text, "This folder has no picture that can be shown");
    EXPECT_EQ(display->texts[0].x, (1024 - 12 * 44) / 2);
    EXPECT_EQ(display->texts[0].y, 375);
    CloseNow();
}

TEST_F(SaverWndTest, InformationLineCountsTheStepOfTheNextPicture) {
    AddPicture("a.bmp", 30, 20);
    AddPicture("b.bmp", 31, 21);
    AddPicture("c.bmp", 32, 22);
    SaverSettings settings = Settings();
    settings.info = true;
    SaverWndProbe* wnd = Open(settings, kRun);
    ASSERT_NE(wnd, nullptr);
    const std::vector<std::string> names = wnd->Names();
    const char* steps[] = {"[1]", "[2]", "[0]", "[1]"};
    for (int step = 0; step < 4; ++step) {
        if (step > 0)
            Tick();
        const std::string& name = names[static_cast<std::size_t>(step % 3)];
        const int w = 30 + (name[0] - 'a');
        const std::string expected = std::string(steps[step]) +
                                     " / 対象総ﾌｧｲﾙ数[3] / 解像度[1024/768] / 画像ｻｲｽﾞ[" +
                                     std::to_string(w) + "/" + std::to_string(w - 10) +
                                     "] / 保存ﾊﾟｽ[" + Folder() + "] / ﾌｧｲﾙ名[" + name + "]";
        EXPECT_EQ(LastText().text, expected) << step;
        EXPECT_EQ(LastText().x, 0);
        EXPECT_EQ(LastText().y, 0);
        EXPECT_EQ(LastText().font.lfHeight, -13);
        EXPECT_EQ(LastText().textColor, RGB(255, 255, 255));
        EXPECT_EQ(LastText().bkMode, TRANSPARENT);
    }
}

TEST_F(SaverWndTest, InformationLineInThePreviewShowsTheFittedSize) {
    AddPicture("a.bmp", 640, 480);
    SaverSettings settings = Settings();
    settings.info = true;
    ASSERT_NE(Open(settings, kPreview), nullptr);
    EXPECT_NE(LastText().text.find("解像度[152/112] / 画像ｻｲｽﾞ[149/112]"), std::string::npos);
    EXPECT_EQ(LastText().font.lfHeight, -8);
}

// With Fit a larger picture is shrunk into the screen and placed by its shrunk size; the preview
// keeps its own fit, and a picture that fits keeps its size.
TEST_F(SaverWndTest, FitShrinksLargerPicturesIntoTheScreenOnly) {
    struct Case {
        const char* name;
        int width, height;
        Mode mode;
        bool fit;
        const char* drawn;
    };
    const Case cases[] = {
        {"fitted", 2048, 1024, kRun, true, "解像度[1024/768] / 画像ｻｲｽﾞ[1024/512]"},
        {"fit off", 2048, 1024, kRun, false, "解像度[1024/768] / 画像ｻｲｽﾞ[2048/1024]"},
        {"fits already", 300, 200, kRun, true, "解像度[1024/768] / 画像ｻｲｽﾞ[300/200]"},
        {"preview", 640, 480, kPreview, true, "解像度[152/112] / 画像ｻｲｽﾞ[149/112]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder.Path());
        std::filesystem::create_directories(folder.Path());
        AddPicture("a.bmp", c.width, c.height, RGB(255, 0, 0));
        SaverSettings settings = Settings();
        settings.info = true;
        settings.fit = c.fit;
        settings.fullColor = true;
        ASSERT_NE(Open(settings, c.mode), nullptr);
        EXPECT_NE(LastText().text.find(c.drawn), std::string::npos) << LastText().text;
        if (c.mode == kRun && c.fit && c.width > 1024) {
            EXPECT_EQ(Pixel(512, 100), Pixel(0, 0));  // above the centred picture: background
            EXPECT_NE(Pixel(512, 300), Pixel(0, 0));
            EXPECT_NE(Pixel(512, 639), Pixel(0, 0));
            EXPECT_EQ(Pixel(512, 641), Pixel(0, 0));
        }
        CloseNow();
    }
}

// Transparency shows the background in full colour, as the fixed colour of 128 colours otherwise.
TEST_F(SaverWndTest, ATransparentPictureShowsTheBackgroundInFullColour) {
    PngPicture png;
    png.width = png.height = 64;
    png.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    png.rows.assign(64, std::vector<std::uint8_t>(4 * 64, 0));
    ASSERT_TRUE(WritePng(folder / "clear.png", png));
    for (const bool fullColor : {true, false}) {
        SCOPED_TRACE(fullColor ? "full colour" : "128 colours");
        SaverSettings settings = Settings();
        settings.fullColor = fullColor;
        ASSERT_NE(Open(settings, kRun), nullptr);
        EXPECT_EQ(Pixel(512, 384), Argb(fullColor ? kBackground : kAlphaBackground));
        CloseNow();
    }
}

TEST_F(SaverWndTest, NoInformationLineWhenItIsOff) {
    AddPicture("a.bmp", 8, 8);
    ASSERT_NE(Open(Settings(), kRun), nullptr);
    Tick();
    EXPECT_TRUE(display->texts.empty());
}

TEST_F(SaverWndTest, APictureThatCannotBeReadIsDrawnAtNoSize) {
    ASSERT_TRUE(WriteFile(folder / "bad.bmp", "BM not a picture"));
    ASSERT_TRUE(WriteFile(folder / "empty.bmp", ""));
    for (Mode mode : {kRun, kPreview}) {
        for (int dispMode : {DISP_MODE_CENTER, DISP_MODE_RANDOM, 2}) {
            SCOPED_TRACE(std::string(ModeName(mode)) + " " + std::to_string(dispMode));
            SaverSettings settings = Settings();
            settings.info = true;
            settings.dispMode = dispMode;
            SaverWndProbe* wnd = Open(settings, mode);
            ASSERT_NE(wnd, nullptr);
            for (int step = 0; step < 2; ++step) {
                EXPECT_FALSE(wnd->image->IsValid());
                EXPECT_NE(LastText().text.find("画像ｻｲｽﾞ[0/0]"), std::string::npos);
                EXPECT_EQ(Pixel(0, 0), Argb(kBackground));
                EXPECT_EQ(Pixel(70, 50), Argb(kBackground));
                Tick();
            }
            CloseNow();
        }
    }
}

// A listed picture that has since become a FIFO, socket or device reads as a file that cannot be
// opened: the tick returns at once, nothing is drawn, and the next tick moves on.
TEST_F(SaverWndTest, APictureReplacedByASpecialFileIsSkippedWithoutWaiting) {
    const HangWatch watch(60);
    for (const SpecialFileKind& special : kSpecialFiles) {
        SCOPED_TRACE(special.name);
        AddPicture("a.bmp", 10, 10);
        AddPicture("b.bmp", 20, 30);
        SaverSettings settings = Settings();
        settings.info = true;
        SaverWndProbe* wnd = Open(settings, kRun);
        ASSERT_NE(wnd, nullptr);
        const std::string specialName = wnd->currentName.str() == "a.bmp" ? "b.bmp" : "a.bmp";
        std::filesystem::remove(folder / specialName);
        ASSERT_TRUE(MakeSpecialFile(special.kind, folder / specialName));
        // The next picture was read ahead before the change: the special file's turn comes a
        // cycle later.
        Tick();
        Tick();
        Tick();
        EXPECT_EQ(wnd->currentName.str(), specialName);
        EXPECT_FALSE(wnd->image->IsValid());
        EXPECT_NE(LastText().text.find("画像ｻｲｽﾞ[0/0]"), std::string::npos);
        EXPECT_EQ(Pixel(512, 384), Argb(kBackground));
        Tick();
        EXPECT_NE(wnd->currentName.str(), specialName);
        EXPECT_TRUE(wnd->image->IsValid());
        CloseNow();
        std::filesystem::remove_all(folder.Path());
        std::filesystem::create_directory(folder.Path());
    }
}

struct PaintCase {
    const char* name;
    Mode mode;
    int dispMode;
    int width, height, depth;
    std::vector<std::pair<int, int>> inside, outside;  // pixels of the picture and beside it
};

TEST_F(SaverWndTest, PaintsTheBackgroundAndThePictureWhereItBelongs) {
    const COLORREF color = RGB(12, 200, 99);
    const PaintCase cases[] = {
        {"centred",
         kRun,
         DISP_MODE_CENTER,
         20,
         10,
         24,
         {{502, 379}, {521, 388}},
         {{501, 379}, {522, 388}, {502, 378}, {521, 389}}},
        {"centred palette",
         kRun,
         DISP_MODE_CENTER,
         20,
         10,
         8,
         {{502, 379}, {521, 388}},
         {{501, 379}, {522, 388}}},
        {"top-left", kRun, 2, 20, 10, 24, {{0, 0}, {19, 9}}, {{20, 0}, {0, 10}}},
        {"larger than the screen",
         kRun,
         DISP_MODE_CENTER,
         1100,
         800,
         24,
         {{0, 0}, {1023, 767}},
         {}},
        {"preview fit",
         kPreview,
         DISP_MODE_CENTER,
         640,
         480,
         24,
         {{1, 0}, {149, 111}},
         {{0, 50}, {150, 50}, {151, 111}}},
        {"preview fit palette",
         kPreview,
         DISP_MODE_CENTER,
         640,
         480,
         8,
         {{1, 0}, {149, 111}},
         {{0, 50}, {150, 50}}},
        {"preview enlarged",
         kPreview,
         DISP_MODE_CENTER,
         100,
         50,
         24,
         {{0, 18}, {151, 93}},
         {{0, 17}, {151, 94}}},
    };
    for (const PaintCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(folder / "p.bmp");
        AddPicture("p.bmp", c.width, c.height, color, c.depth);
        SaverSettings settings = Settings();
        settings.dispMode = c.dispMode;
        ASSERT_NE(Open(settings, c.mode), nullptr);
        for (auto [x, y] : c.inside)
            EXPECT_EQ(Pixel(x, y), Argb(color)) << x << "," << y;
        for (auto [x, y] : c.outside)
            EXPECT_EQ(Pixel(x, y), Argb(kBackground)) << x << "," << y;
        CloseNow();
    }
}

// However the window paints (it leaves out the background under a picture that covers its place),
// the result is the background filled everywhere and the picture drawn over it, also over what an
// earlier paint left, and also for pictures whose codes skip pixels.
TEST_F(SaverWndTest, PaintsAsFillingEverythingThenDrawing) {
    InfoHeader rle;
    rle.width = 8;
    rle.height = 4;
    rle.compression = BI_RLE8;
    rle.sizeImage = 10;
    InfoHeader oneBit;
    oneBit.width = 10;
    oneBit.height = 6;
    oneBit.bitCount = 1;
    InfoHeader fourBit = oneBit;
    fourBit.bitCount = 4;
    fourBit.clrUsed = 3;  // indices beyond the table draw black
    InfoHeader sixteenBit = oneBit;
    sixteenBit.bitCount = 16;
    const std::vector<std::uint8_t> skipping = {3, 7, 0, 2, 2, 1, 2, 9, 0, 1};  // a run, a jump
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> files = {
        {"rle8.bmp", MakeBmp(rle, Quads(256), skipping)},
        {"one.bmp", MakeBmp(oneBit, Quads(2), std::vector<std::uint8_t>(6 * 4, 0x5A))},
        {"four.bmp", MakeBmp(fourBit, Quads(3), std::vector<std::uint8_t>(6 * 8, 0x1F))},
        {"sixteen.bmp", MakeBmp(sixteenBit, {}, std::vector<std::uint8_t>(6 * 20, 0x35))},
    };
    for (Mode mode : {kRun, kPreview}) {
        for (const auto& [name, bytes] : files) {
            SCOPED_TRACE(std::string(ModeName(mode)) + " " + name);
            for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
                std::filesystem::remove(entry.path());
            ASSERT_TRUE(WriteFile(folder / name, std::string(bytes.begin(), bytes.end())));
            SaverWndProbe* wnd = Open(Settings(), mode);
            ASSERT_NE(wnd, nullptr);
            ASSERT_TRUE(wnd->image->IsValid());
            // What an earlier picture left.
            HDC dc = ::GetDC(hwnd);
            Surface& surface = *dc->surface;
            std::fill(surface.pixels.begin(), surface.pixels.end(), 0xFF123456u);
            ::ReleaseDC(hwnd, dc);
            wnd->Invalidate();
            Pump();

            Surface expected;
            expected.Resize(surface.width, surface.height);
            MemoryDC reference(&expected);
            reference.FillSolidRect(0, 0, expected.width, expected.height, kBackground);
            CPalette* previous = reference.SelectPalette(wnd->image->GetPalette(), TRUE);
            int w = wnd->image->GetWidth(), h = wnd->image->GetHeight(), x = 0, y = 0;
            if (mode == kPreview)
                FitToPreview(w, h, expected.width, expected.height, w, h);
            PlaceImage(DISP_MODE_CENTER, 0, expected.width, expected.height, w, h, x, y);
            wnd->image->StretchDraw(&reference, x, y, w, h, 0, 0, -1, -1);
            reference.SelectPalette(previous, TRUE);
            EXPECT_TRUE(surface.pixels == expected.pixels);
            CloseNow();
        }
    }
}

// In the preview the fitted picture fills one direction, so a random place moves it only along
// the other, and each paint may move it.
TEST_F(SaverWndTest, RandomPlaceInThePreviewStaysInsideAlongTheFullDirection) {
    AddPicture("p.bmp", 100, 50);  // fitted to 152 x 76
    SaverSettings settings = Settings();
    settings.dispMode = DISP_MODE_RANDOM;
    SaverWndProbe* wnd = Open(settings, kPreview);
    ASSERT_NE(wnd, nullptr);
    for (int paint = 0; paint < 10; ++paint) {
        int top = -1;
        for (int y = 0; y < 112 && top < 0; ++y) {
            if (Pixel(0, y) != Argb(kBackground))
                top = y;
        }
        EXPECT_GE(top, 0);
        EXPECT_LT(top, 112 - 76);
        EXPECT_NE(Pixel(151, top), Argb(kBackground));
        EXPECT_NE(Pixel(0, top + 75), Argb(kBackground));
        wnd->Invalidate();
        Pump();
    }
}

// The folders below are listed only with the switch; a picture two folders down then shows.
TEST_F(SaverWndTest, APictureInASubSubFolderShowsWithSubFolders) {
    ASSERT_TRUE(std::filesystem::create_directories(folder / "a/b"));
    AddPicture("a/b/x.bmp", 8, 8, RGB(255, 0, 0));
    for (bool subFolders : {false, true}) {
        SCOPED_TRACE(subFolders);
        SaverSettings settings = Settings();
        settings.subFolders = subFolders;
        display->texts.clear();
        SaverWndProbe* wnd = Open(settings, kRun);
        ASSERT_NE(wnd, nullptr);
        if (subFolders) {
            ListingDone();
            EXPECT_FALSE(wnd->listingPending);
            EXPECT_EQ(wnd->currentName.str(), "a/b/x.bmp");
            ASSERT_NE(wnd->image, nullptr);
            EXPECT_EQ(wnd->image->GetWidth(), 8);
            EXPECT_EQ(Pixel(512, 384), Argb(RGB(255, 0, 0)));
            EXPECT_EQ(display->timers.size(), 1u);
        } else {
            EXPECT_EQ(wnd->image, nullptr);
            EXPECT_TRUE(display->timers.empty());
            // The folder itself has nothing; the message says where the picture is.
            ASSERT_EQ(display->texts.size(), 2u);
            EXPECT_EQ(display->texts[0].text, kNothingToShow);
            EXPECT_EQ(display->texts[1].text,
                      "ｻﾌﾞﾌｫﾙﾀﾞに画像があります：設定で「ｻﾌﾞﾌｫﾙﾀﾞの画像も表示」をオンにしてください");
            EXPECT_EQ(display->texts[1].y, display->texts[0].y + 36);
        }
        CloseNow();
    }
}

// The caption names the date taken, in the user's language, and the folder below the picture
// folder, at the bottom left and below the information line; a picture of the picture folder
// without a date has none. The moving show captions its frames alike.
TEST_F(SaverWndTest, ACaptionTellsTheDateTakenAndTheFolder) {
    const TextsInLanguage english("en");
    ASSERT_TRUE(std::filesystem::create_directories(folder / "2019/summer"));
    ASSERT_TRUE(WriteDatedJpeg(folder / "2019/summer/a.jpg", 40, 30, RGB(0, 0, 255),
                               "2019:07:14 10:30:00"));
    AddPicture("b.bmp", 40, 30);
    for (const bool moving : {false, true}) {
        for (const bool info : {false, true}) {
            SCOPED_TRACE(testing::Message() << "moving " << moving << " info " << info);
            SaverSettings settings = Settings();
            settings.subFolders = true;
            settings.caption = true;
            settings.info = info;
            settings.fade = moving ? 500 : 0;
            display->texts.clear();
            SaverWndProbe* wnd = Open(settings, kRun);
            ASSERT_NE(wnd, nullptr);
            ListingDone();
            const auto captionLines = [&] {
                std::vector<FakeDisplay::DrawnText> lines;
                for (const FakeDisplay::DrawnText& text : display->texts)
                    if (!text.text.starts_with("["))
                        lines.push_back(text);
                display->texts.clear();
                return lines;
            };
            ASSERT_EQ(wnd->currentName.str(), "b.bmp");
            EXPECT_TRUE(captionLines().empty());
            Tick();
            ASSERT_EQ(wnd->currentName.str(), "2019/summer/a.jpg");
            const std::vector<FakeDisplay::DrawnText> lines = captionLines();
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_EQ(lines[0].text, "Sunday, July 14, 2019");
            EXPECT_EQ(lines[1].text, "2019/summer");
            // A 36th of the screen's 768 pixels high, one line below the other, in a layer half
            // a line from the left and bottom edges with an outline of 2 around them.
            EXPECT_EQ(lines[0].font.lfHeight, -21);
            EXPECT_EQ(lines[0].x, 2);
            EXPECT_EQ(lines[0].y, 2);
            EXPECT_EQ(lines[1].y, 2 + 21);
            if (!moving) {
                const RECT& place = wnd->caption.place;
                EXPECT_EQ(place.left, 10 - 2);
                EXPECT_EQ(place.bottom, 768 - 10 + 2);
                EXPECT_EQ(place.top, 768 - 10 - 2 * 21 - 2);
            }
            CloseNow();
        }
    }
}

// A window over two monitors: the primary 1024 x 768 and a second 800 x 600 right of it.
constexpr RECT kPrimaryMonitor{0, 0, 1024, 768};
constexpr RECT kSecondMonitor{1024, 0, 1824, 600};
constexpr COLORREF kColors[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0),
                                RGB(0, 255, 255)};

class SaverWndOnMonitorsTest : public SaverWndTest {
protected:
    // The settings of a show with `monitors` over the two monitors, of `pictures` pictures "a.bmp",
    // "b.bmp", ... of kColors in turn.
    SaverSettings OnTwoMonitors(int pictures, int monitors) {
        display->monitors = std::vector<RECT>{kPrimaryMonitor, kSecondMonitor};
        runRect = RECT{0, 0, 1824, 768};
        for (int i = 0; i < pictures; ++i)
            AddPicture(std::string(1, static_cast<char>('a' + i)) + ".bmp", 40, 30, kColors[i]);
        SaverSettings settings = Settings();
        settings.monitors = monitors;
        return settings;
    }
};

// Each monitor its own picture: the second monitor shows the picture after the primary's in the
// order, so no picture shows twice at once, and changes on its own beat half an interval later;
// the first pictures come at once on both.
TEST_F(SaverWndOnMonitorsTest, EachMonitorShowsTheNextPictureOnItsOwnBeat) {
    const SaverSettings settings = OnTwoMonitors(5, MONITORS_EACH);
    ASSERT_NE(Open(settings, kRun), nullptr);
    const auto shown = [&] {
        return std::pair{Pixel(512, 384), Pixel(1424, 300)};
    };
    const auto colors = [](int primary, int second) {
        return std::pair{Argb(kColors[primary]), Argb(kColors[second])};
    };
    EXPECT_EQ(shown(), colors(0, 1));
    const auto start = display->now;
    Tick();  // the primary's interval
    EXPECT_EQ(display->now - start, 2000u);
    EXPECT_EQ(shown(), colors(2, 1));
    Tick();  // the second monitor's beat
    EXPECT_EQ(display->now - start, 3000u);
    EXPECT_EQ(shown(), colors(2, 3));
    Tick();
    Tick();
    EXPECT_EQ(shown(), colors(4, 0));
    // Between them the window shows the background, below the second monitor too.
    EXPECT_EQ(Pixel(1424, 700), Argb(kBackground));
}

// The same picture on every monitor, each placed in its own area, changing together.
TEST_F(SaverWndOnMonitorsTest, TheSamePictureShowsOnEveryMonitorAtOnce) {
    const SaverSettings settings = OnTwoMonitors(2, MONITORS_SAME);
    ASSERT_NE(Open(settings, kRun), nullptr);
    for (const int expected : {0, 1, 0}) {
        EXPECT_EQ(Pixel(512, 384), Argb(kColors[expected]));
        // Centred in 800 x 600: 40 x 30 from (1404, 285).
        EXPECT_EQ(Pixel(1404, 285), Argb(kColors[expected]));
        EXPECT_EQ(Pixel(1403, 285), Argb(kBackground));
        Tick();
    }
}

// Monitors that go and come while the show runs: the shows follow, the order goes on, and a
// show made at a monitor's return gets its picture at once.
TEST_F(SaverWndOnMonitorsTest, TheShowsFollowTheMonitorsWhileTheShowRuns) {
    const SaverSettings settings = OnTwoMonitors(5, MONITORS_EACH);
    SaverWndProbe* wnd = Open(settings, kRun);
    ASSERT_NE(wnd, nullptr);
    display->ChangeMonitors({kPrimaryMonitor});
    Pump();
    Settle();
    EXPECT_EQ(Pixel(1424, 300), Argb(kBackground));
    Tick();  // the primary goes on after the two pictures shown
    EXPECT_EQ(Pixel(512, 384), Argb(kColors[2]));
    display->ChangeMonitors({kPrimaryMonitor, kSecondMonitor});
    Pump();
    Settle();
    EXPECT_EQ(Pixel(1424, 300), Argb(kColors[3]));
    Tick();
    EXPECT_EQ(Pixel(512, 384), Argb(kColors[4]));
    EXPECT_TRUE(IsWindow(hwnd));
}

// In the folder's order the first folder's pictures show while the rest is still being listed,
// and those found later join the show behind them; a random order waits, as the background
// alone, for the whole list.
TEST_F(SaverWndTest, TheShowBeginsWithTheFirstFolderInTheFoldersOrderOnly) {
    ASSERT_TRUE(std::filesystem::create_directories(folder / "sub"));
    AddPicture("t.bmp", 8, 8, RGB(255, 0, 0));
    AddPicture("sub/s.bmp", 8, 8, RGB(0, 255, 0));
    for (int dispTurn : {DISP_TURN_ASCENDING, DISP_TURN_RANDOM}) {
        SCOPED_TRACE(dispTurn);
        HeldFolders folders;
        folders.Hold("");  // the top folder is searched, the one below waits
        folderHook = folders.Hook();
        SaverSettings settings = Settings();
        settings.subFolders = true;
        settings.dispTurn = dispTurn;
        display->texts.clear();
        SaverWndProbe* wnd = Open(settings, kRun);
        ASSERT_NE(wnd, nullptr);
        folders.WaitUntilHeld();
        Pump();
        Settle();
        EXPECT_TRUE(wnd->listingPending);
        if (dispTurn == DISP_TURN_ASCENDING) {
            EXPECT_EQ(wnd->Names(), std::vector<std::string>{"t.bmp"});
            EXPECT_EQ(wnd->currentName.str(), "t.bmp");
            ASSERT_NE(wnd->image, nullptr);
            EXPECT_EQ(display->timers.size(), 1u);
        } else {
            EXPECT_EQ(wnd->image, nullptr);
            EXPECT_TRUE(display->timers.empty());
            wnd->Invalidate();
            Pump();
            EXPECT_EQ(Pixel(512, 384), Argb(kBackground));
            EXPECT_TRUE(display->texts.empty());  // no no-picture message meanwhile
        }
        folders.Release();
        ListingDone();
        EXPECT_FALSE(wnd->listingPending);
        EXPECT_EQ(wnd->Names(), (std::vector<std::string>{"t.bmp", "sub/s.bmp"}));
        ASSERT_EQ(display->timers.size(), 1u);
        ASSERT_NE(wnd->image, nullptr);
        std::vector<std::string> shown{wnd->currentName.str()};
        Tick();
        shown.push_back(wnd->currentName.str());
        Tick();
        shown.push_back(wnd->currentName.str());
        if (dispTurn == DISP_TURN_ASCENDING) {
            EXPECT_EQ(shown, (std::vector<std::string>{"t.bmp", "sub/s.bmp", "t.bmp"}));
        } else {
            EXPECT_NE(shown[0], shown[1]);
            EXPECT_EQ(shown[0], shown[2]);
        }
        CloseNow();
        folderHook = nullptr;
    }
}

// An empty tree shows the no-picture message once it is known to be empty, not before.
TEST_F(SaverWndTest, AnEmptyTreeShowsTheMessageOnceListed) {
    ASSERT_TRUE(std::filesystem::create_directories(folder / "empty"));
    HeldFolders folders;
    folders.Hold("");
    folderHook = folders.Hook();
    SaverSettings settings = Settings();
    settings.subFolders = true;
    SaverWndProbe* wnd = Open(settings, kRun);
    ASSERT_NE(wnd, nullptr);
    folders.WaitUntilHeld();
    wnd->Invalidate();
    Pump();
    EXPECT_TRUE(display->texts.empty());
    folders.Release();
    ListingDone();
    ASSERT_EQ(display->texts.size(), 1u);
    EXPECT_EQ(display->texts[0].text, kNothingToShow);
    EXPECT_TRUE(display->timers.empty());
}

// A key closes the show while the listing is provably unfinished (held after its first folder),
// and the listing stops at its next folder.
TEST_F(SaverWndTest, ClosingNeverWaitsForTheListing) {
    ASSERT_TRUE(std::filesystem::create_directories(folder / "sub"));
    AddPicture("t.bmp", 8, 8);
    AddPicture("sub/s.bmp", 8, 8);
    HeldFolders folders;
    folders.Hold("");
    folderHook = folders.Hook();
    SaverSettings settings = Settings();
    settings.subFolders = true;
    ASSERT_NE(Open(settings, kRun), nullptr);
    folders.WaitUntilHeld();
    PostMessage(hwnd, WM_KEYDOWN, 'A', 0);
    Pump();
    EXPECT_TRUE(Closed());
    EXPECT_EQ(SaverWndProbe::deleted, 1);
    EXPECT_EQ(quitCode, 0);
    EXPECT_TRUE(folders.Holding());
    folders.Release();
    folders.WaitUntilOut();
    EXPECT_EQ(folders.Folders(), std::vector<std::string>{""});
}

// A window over two monitors (a second one, 800 x 900, left of the 1024 x 768 primary screen)
// shows the picture, the information line and the no-picture message on the primary screen as
// a window over it alone would, and the background everywhere else.
TEST_F(SaverWndTest, OverSeveralMonitorsTheShowIsOnThePrimaryOne) {
    display->virtualScreen = RECT{-800, 0, 1024, 900};
    runRect = *display->virtualScreen;
    constexpr int kLeft = 800;  // the primary screen's left edge in the window
    SaverSettings settings = Settings();
    settings.info = true;
    // Without pictures first.
    SaverWndProbe* wnd = Open(settings, kRun);
    ASSERT_NE(wnd, nullptr);
    ASSERT_FALSE(display->texts.empty());
    EXPECT_EQ(LastText().text, kNothingToShow);
    EXPECT_EQ(LastText().x, kLeft + (1024 - 42 * 12) / 2);
    EXPECT_EQ(LastText().y, 375);
    CloseNow();
    AddPicture("a.bmp", 200, 100, RGB(255, 0, 0));
    wnd = Open(settings, kRun);
    ASSERT_NE(wnd, nullptr);
    ASSERT_NE(wnd->image, nullptr);
    const std::uint32_t red = Argb(RGB(255, 0, 0));
    const std::uint32_t background = Argb(kBackground);
    EXPECT_EQ(Pixel(kLeft + 412, 334), red);
    EXPECT_EQ(Pixel(kLeft + 611, 433), red);
    EXPECT_EQ(Pixel(kLeft + 411, 334), background);
    EXPECT_EQ(Pixel(kLeft + 612, 433), background);
    for (auto [x, y] : {std::pair{0, 0}, {799, 899}, {400, 450}, {kLeft + 512, 899}, {1823, 767}})
        EXPECT_EQ(Pixel(x, y), background) << x << "," << y;
    EXPECT_EQ(LastText().x, kLeft);
    EXPECT_EQ(LastText().y, 0);
    EXPECT_NE(LastText().text.find("解像度[1024/768]"), std::string::npos) << LastText().text;
}

// A picture larger than the primary screen, at its own size, is cut at the screen's edges as on
// a single screen: the other monitor keeps the background.
TEST_F(SaverWndTest, OverSeveralMonitorsALargePictureStaysOnThePrimaryOne) {
    display->virtualScreen = RECT{-800, 0, 1024, 900};
    runRect = *display->virtualScreen;
    constexpr int kLeft = 800;  // the primary screen's left edge in the window
    AddPicture("large.bmp", 1400, 1000, RGB(0, 255, 0));
    SaverWndProbe* wnd = Open(Settings(), kRun);
    ASSERT_NE(wnd, nullptr);
    ASSERT_NE(wnd->image, nullptr);
    const std::uint32_t green = Argb(RGB(0, 255, 0));
    const std::uint32_t background = Argb(kBackground);
    for (auto [x, y] : {std::pair{kLeft, 0}, {kLeft + 1023, 767}, {kLeft + 512, 384}})
        EXPECT_EQ(Pixel(x, y), green) << x << "," << y;
    // Centred, the picture would reach 188 pixels into the left monitor and 116 below the primary.
    for (auto [x, y] : {std::pair{kLeft - 1, 0}, {kLeft - 188, 450}, {kLeft + 512, 768}})
        EXPECT_EQ(Pixel(x, y), background) << x << "," << y;
}

// Resume keeps the show's memory under XDG_STATE_HOME, here a folder of the test's own.
class ResumeTest : public SaverWndTest {
protected:
    void SetUp() override {
        SaverWndTest::SetUp();
        if (const char* old = std::getenv("XDG_STATE_HOME"))
            oldState = old;
        setenv("XDG_STATE_HOME", state.Path().c_str(), 1);
    }
    void TearDown() override {
        SaverWndTest::TearDown();
        if (oldState)
            setenv("XDG_STATE_HOME", oldState->c_str(), 1);
        else
            unsetenv("XDG_STATE_HOME");
    }
    // One run of the show: the pictures it shows, the first and then one a tick.
    std::vector<std::string> ShowRun(const SaverSettings& settings, int count) {
        SaverWndProbe* wnd = Open(settings, kRun);
        if (settings.subFolders)
            ListingDone();
        std::vector<std::string> shown;
        for (int i = 0; wnd && i < count; ++i) {
            if (i > 0)
                Tick();
            shown.push_back(wnd->currentName.str());
            EXPECT_NE(wnd->image, nullptr) << shown.back();
        }
        if (wnd)
            CloseNow();
        return shown;
    }
    TempFolder state;
    std::optional<std::string> oldState;
};

// In the folder's order the next run begins after the last picture shown, found by name, so a
// picture added before it does not shift it; without Resume every run begins at the first.
TEST_F(ResumeTest, TheFolderOrderGoesOnAfterTheLastPictureShown) {
    ASSERT_TRUE(std::filesystem::create_directories(folder / "sub"));
    for (const char* name : {"a.bmp", "c.bmp", "e.bmp", "sub/g.bmp"})
        AddPicture(name, 4, 4);
    for (const bool subFolders : {false, true}) {
        SCOPED_TRACE(subFolders);
        SaverSettings settings = Settings();
        settings.subFolders = subFolders;
        EXPECT_EQ(ShowRun(settings, 1), std::vector<std::string>{"a.bmp"});
        EXPECT_TRUE(state.Names().empty());  // nothing kept without Resume
        settings.resume = true;
        EXPECT_EQ(ShowRun(settings, 2), (std::vector<std::string>{"a.bmp", "c.bmp"}));
        AddPicture("b.bmp", 4, 4);
        const std::vector<std::string> third =
            subFolders ? std::vector<std::string>{"e.bmp", "sub/g.bmp", "a.bmp"}
                       : std::vector<std::string>{"e.bmp", "a.bmp", "b.bmp"};
        EXPECT_EQ(ShowRun(settings, 3), third);
        EXPECT_EQ(ShowRun(settings, 1), std::vector<std::string>{subFolders ? "b.bmp" : "c.bmp"});
        std::filesystem::remove(folder / "b.bmp");
        std::filesystem::remove_all(state.Path() + "/slidora");
    }
}

// With the folders below, the picture the memory names shows before the tree is listed, and the
// show goes on meanwhile: in the folder's order the one after the last run's, then the list the
// last listing kept (or, with none kept, the tree's names as they come), then after the listing
// the picture that follows by name; in random order the deck's next ones.
TEST_F(ResumeTest, TheRememberedPictureShowsBeforeTheTreeIsListed) {
    ASSERT_TRUE(std::filesystem::create_directories(folder / "sub"));
    for (const char* name : {"a.bmp", "c.bmp", "sub/g.bmp"})
        AddPicture(name, 4, 4);
    struct Case {
        int dispTurn;
        bool listKept;
    };
    for (const Case c : {Case{DISP_TURN_ASCENDING, true}, Case{DISP_TURN_ASCENDING, false},
                         Case{DISP_TURN_RANDOM, true}}) {
        SCOPED_TRACE(testing::Message() << c.dispTurn << " " << c.listKept);
        SaverSettings settings = Settings();
        settings.subFolders = true;
        settings.dispTurn = c.dispTurn;
        settings.resume = true;
        std::vector<std::string> shown = ShowRun(settings, 2);
        if (!c.listKept) {
            const PictureKinds kinds{
                .gif = settings.gif, .webp = settings.webp, .heif = settings.heif};
            const auto kept = std::filesystem::path(state.Path()) / "slidora" /
                              (ShowMemoryKey(settings.imagePath, true, kinds, false) + ".list");
            ASSERT_TRUE(std::filesystem::remove(kept)) << kept;
        }
        HeldFolders folders;
        folders.Hold("");  // the top folder is searched, the one below waits
        folderHook = folders.Hook();
        SaverWndProbe* wnd = Open(settings, kRun);
        ASSERT_NE(wnd, nullptr);
        folders.WaitUntilHeld();
        Pump();
        Settle();
        EXPECT_TRUE(wnd->listingPending);
        ASSERT_NE(wnd->image, nullptr);
        shown.push_back(wnd->currentName.str());
        std::vector<std::string> sorted = shown;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<std::string>{"a.bmp", "c.bmp", "sub/g.bmp"}));
        Tick();
        EXPECT_TRUE(wnd->listingPending);
        EXPECT_NE(wnd->image, nullptr);
        if (c.dispTurn == DISP_TURN_ASCENDING) {
            EXPECT_EQ(wnd->currentName.str(), "a.bmp");
        } else {
            EXPECT_NE(wnd->currentName.str(), shown.back());
        }
        folders.Release();
        ListingDone();
        EXPECT_FALSE(wnd->listingPending);
        EXPECT_EQ(wnd->Names(), (std::vector<std::string>{"a.bmp", "c.bmp", "sub/g.bmp"}));
        Tick();
        if (c.dispTurn == DISP_TURN_ASCENDING) {
            EXPECT_EQ(wnd->currentName.str(), "c.bmp");
        }
        EXPECT_NE(wnd->image, nullptr);
        CloseNow();
        folderHook = nullptr;
        std::filesystem::remove_all(state.Path() + "/slidora");
    }
}

// A state folder that cannot be made loses the memory with one line; the show itself goes on in
// its own order, each picture once a round.
TEST_F(ResumeTest, WithoutAPlaceForTheMemoryTheShowGoesOnAsWithoutResume) {
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp", "d.bmp"})
        AddPicture(name, 4, 4);
    ASSERT_TRUE(WriteFile(state / "file", ""));
    setenv("XDG_STATE_HOME", (state / "file").c_str(), 1);  // the folder would lie in a file
    for (const int dispTurn : {DISP_TURN_ASCENDING, DISP_TURN_RANDOM}) {
        SCOPED_TRACE(dispTurn);
        SaverSettings settings = Settings();
        settings.dispTurn = dispTurn;
        settings.resume = true;
        CapturedStderr errors;
        std::vector<std::string> shown = ShowRun(settings, 4);
        const std::string said = errors.Take();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_TRUE(said.starts_with("slidora: ")) << said;
        if (dispTurn == DISP_TURN_ASCENDING) {
            EXPECT_EQ(shown, (std::vector<std::string>{"a.bmp", "b.bmp", "c.bmp", "d.bmp"}));
        } else {
            std::sort(shown.begin(), shown.end());
            EXPECT_EQ(shown, (std::vector<std::string>{"a.bmp", "b.bmp", "c.bmp", "d.bmp"}));
        }
    }
}

// With nothing remembered yet, the folder order begins with the first folder's pictures while
// the tree is listed, as without Resume, and remembers its place from there.
TEST_F(ResumeTest, AFirstRunBeginsWithTheFirstFolderAsWithoutResume) {
    ASSERT_TRUE(std::filesystem::create_directories(folder / "sub"));
    AddPicture("t.bmp", 8, 8);
    AddPicture("sub/s.bmp", 8, 8);
    SaverSettings settings = Settings();
    settings.subFolders = true;
    settings.resume = true;
    HeldFolders folders;
    folders.Hold("");
    folderHook = folders.Hook();
    SaverWndProbe* wnd = Open(settings, kRun);
    ASSERT_NE(wnd, nullptr);
    folders.WaitUntilHeld();
    Pump();
    Settle();
    EXPECT_TRUE(wnd->listingPending);
    EXPECT_EQ(wnd->currentName.str(), "t.bmp");
    EXPECT_NE(wnd->image, nullptr);
    folders.Release();
    ListingDone();
    CloseNow();
    folderHook = nullptr;
    EXPECT_EQ(ShowRun(settings, 1), std::vector<std::string>{"sub/s.bmp"});
}

// In random order the runs share one deck: every picture once before any comes again.
TEST_F(ResumeTest, RandomRunsShowEveryPictureBeforeAnyAgain) {
    ASSERT_TRUE(std::filesystem::create_directories(folder / "sub"));
    const std::vector<std::string> pictures = {"a.bmp", "b.bmp", "c.bmp", "d.bmp", "sub/e.bmp"};
    for (const std::string& name : pictures)
        AddPicture(name, 4, 4);
    for (const bool subFolders : {false, true}) {
        SCOPED_TRACE(subFolders);
        SaverSettings settings = Settings();
        settings.dispTurn = DISP_TURN_RANDOM;
        settings.subFolders = subFolders;
        settings.resume = true;
        std::vector<std::string> shown = ShowRun(settings, 2);
        for (const std::string& name : ShowRun(settings, subFolders ? 3 : 2))
            shown.push_back(name);
        std::sort(shown.begin(), shown.end());
        const std::vector<std::string> expected =
            subFolders ? pictures : std::vector<std::string>(pictures.begin(), pictures.end() - 1);
        EXPECT_EQ(shown, expected);
    }
}

}  // namespace
