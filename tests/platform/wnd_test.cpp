// Windows and messages of the platform core, on a fake display.
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include <string>
#include <thread>
#include <vector>

#include "platform/window/message_queue.h"
#include "platform/window/paint_dc.h"
#include "platform/window/win_app.h"
#include "platform/window/wnd.h"
#include "support/fake_display.h"
#include "support/rect_printer.h"

namespace {

// snprintf cuts its result at 160 bytes, which is room enough for the short handler records.
std::string Text(const char* format, auto... values) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

// Names a window argument relative to the receiver, so expected strings can be written without
// knowing any handle value.
std::string HandleName(CWnd* self, CWnd* other) {
    if (!other)
        return "null";
    return other == self ? "self" : "other";
}

// Records each handler call with its decoded arguments.
class ProbeWnd : public CWnd {
public:
    // Every handler appends one formatted line here; the tests clear it and compare it with the
    // sequence they expect.
    std::vector<std::string> calls;
    // Unusual return values let the tests see a handler's BOOL arrive as SendMessage's result: 7
    // for WM_NCACTIVATE, 9 for WM_SETCURSOR.
    BOOL ncActivateResult = 7;
    BOOL setCursorResult = 9;

protected:
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized) {
        calls.push_back(
            Text("OnActivate %u %s %d", state, HandleName(this, other).c_str(), minimized));
    }
    afx_msg void OnActivateApp(BOOL active, DWORD threadId) {
        calls.push_back(Text("OnActivateApp %d %u", active, threadId));
    }
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags) {
        // %#x prints the flags in hex with a 0x prefix, but a 0 prints as plain 0, which is why
        // the quit test expects "OnKeyDown 81 1 0".
        calls.push_back(Text("OnKeyDown %u %u %#x", key, repeat, flags));
    }
    afx_msg void OnSysKeyDown(UINT key, UINT repeat, UINT flags) {
        calls.push_back(Text("OnSysKeyDown %u %u %#x", key, repeat, flags));
    }
    afx_msg void OnLButtonDown(UINT flags, CPoint p) {
        calls.push_back(Text("OnLButtonDown %u %d %d", flags, p.x, p.y));
    }
    afx_msg void OnMButtonDown(UINT flags, CPoint p) {
        calls.push_back(Text("OnMButtonDown %u %d %d", flags, p.x, p.y));
    }
    afx_msg void OnRButtonDown(UINT flags, CPoint p) {
        calls.push_back(Text("OnRButtonDown %u %d %d", flags, p.x, p.y));
    }
    afx_msg void OnMouseMove(UINT flags, CPoint p) {
        calls.push_back(Text("OnMouseMove %u %d %d", flags, p.x, p.y));
    }
    afx_msg BOOL OnNcActivate(BOOL active) {
        calls.push_back(Text("OnNcActivate %d", active));
        return ncActivateResult;
    }
    afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
        calls.push_back(
            Text("OnSetCursor %s %u %#x", HandleName(this, window).c_str(), hitTest, message));
        return setCursorResult;
    }
    afx_msg void OnSysCommand(UINT id, LPARAM lParam) {
        // lParam is cast to long so that it matches %ld whatever the width of LPARAM.
        calls.push_back(Text("OnSysCommand %#x %ld", id, static_cast<long>(lParam)));
    }
    afx_msg void OnPaint() {
        // The CPaintDC begins the paint and ends it when it leaves scope, so after one WM_PAINT
        // the ordering test finds the queue empty.
        CPaintDC dc(this);
        calls.push_back("OnPaint");
    }
    afx_msg void OnTimer(UINT_PTR id) { calls.push_back(Text("OnTimer %lu", (unsigned long)id)); }
    afx_msg void OnDestroy() { calls.push_back("OnDestroy"); }
    DECLARE_MESSAGE_MAP()
};

// Each ON_WM_* entry ties a message to the handler of the matching name and decodes wParam and
// lParam into that handler's arguments.
BEGIN_MESSAGE_MAP(ProbeWnd, CWnd)
ON_WM_ACTIVATE()
ON_WM_ACTIVATEAPP()
ON_WM_DESTROY()
ON_WM_KEYDOWN()
ON_WM_LBUTTONDOWN()
ON_WM_MBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_NCACTIVATE()
ON_WM_RBUTTONDOWN()
ON_WM_SETCURSOR()
ON_WM_SYSCOMMAND()
ON_WM_SYSKEYDOWN()
ON_WM_PAINT()
ON_WM_TIMER()
END_MESSAGE_MAP()

// Only the timer is its own; everything else comes from ProbeWnd's map.
class DerivedProbeWnd : public ProbeWnd {
protected:
    // Hides ProbeWnd::OnTimer; this class's own map entry routes WM_TIMER here, while every other
    // message is found in ProbeWnd's map.
    afx_msg void OnTimer(UINT_PTR id) {
        calls.push_back(Text("Derived::OnTimer %lu", (unsigned long)id));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DerivedProbeWnd, ProbeWnd)
ON_WM_TIMER()
END_MESSAGE_MAP()

class WndTest : public ::testing::Test {
protected:
    // Each test gets a fresh fake display, installed before any window exists.
    void SetUp() override { display = FakeDisplay::Install(); }
    // Dispatches whatever is still queued, so messages left by one test do not reach the next.
    void TearDown() override { DrainMessages(); }

    // A visible 200 x 100 pop-up at (10, 20), already painted once.
    void Create(CWnd& wnd, DWORD style = WS_POPUP | WS_VISIBLE) {
        ASSERT_TRUE(
            wnd.CreateEx(0, AfxRegisterWndClass(0), "", style, 10, 20, 200, 100, nullptr, nullptr));
        // Leaves nothing pending from the creation, so the probes' records start empty in the
        // tests that follow.
        DrainMessages();
    }

    FakeDisplay* display = nullptr;
};

TEST_F(WndTest, MessageMapDecodesEachMessageForItsHandler) {
    ProbeWnd wnd;
    Create(wnd);
    // The window's own handle as an LPARAM, for messages that carry a window; decoded back, it
    // prints as "self".
    const auto self = reinterpret_cast<LPARAM>(wnd.m_hWnd);
    // Each row gives the raw message, the single handler record expected after decoding, and the
    // result SendMessage should return.
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        // Worked decodings: MAKELPARAM(3, KF_REPEAT | 0x01) gives a repeat of 3 from the low word
        // and flags 0x4001 from the high word; MK_MBUTTON | MK_SHIFT is 0x10 | 0x04, printed as
        // 20; MAKELPARAM(-3, 40) gives the signed x of -3.
        std::string call;
        // SC_CLOSE | 2 reaches the handler unmasked as 0xf062, and HTCLIENT with WM_MOUSEMOVE
        // prints as "1 0x200"; only the two BOOL handlers give a non-zero result.
        LRESULT result;
    } cases[] = {
        {WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 1), 0, "OnActivate 0 null 1", 0},
        {WM_ACTIVATE, WA_ACTIVE, self, "OnActivate 1 self 0", 0},
        {WM_ACTIVATEAPP, FALSE, 4242, "OnActivateApp 0 4242", 0},
        {WM_KEYDOWN, 'A', MAKELPARAM(1, 0x1E), "OnKeyDown 65 1 0x1e", 0},
        {WM_KEYDOWN, VK_ESCAPE, MAKELPARAM(3, KF_REPEAT | 0x01), "OnKeyDown 27 3 0x4001", 0},
        {WM_SYSKEYDOWN, VK_F10, MAKELPARAM(1, 0x44), "OnSysKeyDown 121 1 0x44", 0},
        {WM_SYSKEYDOWN, 'X', MAKELPARAM(1, KF_ALTDOWN | 0x2D), "OnSysKeyDown 88 1 0x202d", 0},
        {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-3, 40), "OnLButtonDown 1 -3 40", 0},
        {WM_MBUTTONDOWN, MK_MBUTTON | MK_SHIFT, MAKELPARAM(5, 6), "OnMButtonDown 20 5 6", 0},
        {WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(199, 99), "OnRButtonDown 2 199 99", 0},
        {WM_MOUSEMOVE, 0, MAKELPARAM(12, -7), "OnMouseMove 0 12 -7", 0},
        {WM_NCACTIVATE, FALSE, 0, "OnNcActivate 0", 7},
        {WM_SETCURSOR, static_cast<WPARAM>(self), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE),
         "OnSetCursor self 1 0x200", 9},
        {WM_SYSCOMMAND, SC_SCREENSAVE, 5, "OnSysCommand 0xf140 5", 0},
        {WM_SYSCOMMAND, SC_CLOSE | 2, 0, "OnSysCommand 0xf062 0", 0},
        {WM_TIMER, 7, 0, "OnTimer 7", 0},
        {WM_PAINT, 0, 0, "OnPaint", 0},
    };
    for (const Case& c : cases) {
        wnd.calls.clear();
        // SendMessage dispatches at once, so the record is complete when it returns; the row's
        // expected call names it in a failure.
        EXPECT_EQ(wnd.SendMessage(c.message, c.wParam, c.lParam), c.result) << c.call;
        EXPECT_EQ(wnd.calls, std::vector<std::string>{c.call});
    }
    // A message without an entry goes to the default procedure, which ignores it.
    wnd.calls.clear();
    EXPECT_EQ(wnd.SendMessage(WM_USER + 1, 1, 2), 0);
    EXPECT_TRUE(wnd.calls.empty());
    wnd.DestroyWindow();
}

TEST_F(WndTest, DerivedMapOverridesAndFallsBackToItsBase) {
    DerivedProbeWnd wnd;
    Create(wnd);
    // Only the message and wParam are given; lParam takes its default.
    wnd.SendMessage(WM_TIMER, 3);
    wnd.SendMessage(WM_KEYDOWN, 'B', MAKELPARAM(1, 0x30));
    // The high word 0x30 reaches the base handler unchanged as the flags.
    EXPECT_EQ(wnd.calls, (std::vector<std::string>{"Derived::OnTimer 3", "OnKeyDown 66 1 0x30"}));
    wnd.DestroyWindow();
}

// Logs the end of its life into a list that outlives it, and deletes itself, like a window
// allocated for the life of its window.
class SelfDeletingWnd : public CWnd {
public:
    explicit SelfDeletingWnd(std::vector<std::string>* log) : log_(log) {}
    ~SelfDeletingWnd() override { log_->push_back("~SelfDeletingWnd"); }

protected:
    afx_msg void OnDestroy() {
        log_->push_back("OnDestroy");
        // This quit is what lets AfxRunMessageLoop return 0 in the tests once the window is gone.
        PostQuitMessage(0);
        CWnd::OnDestroy();
    }
    afx_msg void OnNcDestroy() {
        // Records whether m_hWnd is still set when WM_NCDESTROY arrives; the tests expect that it
        // is.
        log_->push_back(m_hWnd ? "OnNcDestroy with handle" : "OnNcDestroy without handle");
        CWnd::OnNcDestroy();
    }
    void PostNcDestroy() override {
        // By now the tests expect m_hWnd to be cleared, so the record reads just "PostNcDestroy";
        // after delete this no member may be touched.
        log_->push_back(m_hWnd ? "PostNcDestroy with handle" : "PostNcDestroy");
        delete this;
    }
    DECLARE_MESSAGE_MAP()

private:
    // Not owned: the log lives in the test, so it can still be read after the object has deleted
    // itself.
    std::vector<std::string>* log_;
};

BEGIN_MESSAGE_MAP(SelfDeletingWnd, CWnd)
ON_WM_DESTROY()
ON_WM_NCDESTROY()
END_MESSAGE_MAP()

TEST_F(WndTest, CloseDestroysThenDeletesAndLaterMessagesAreDiscarded) {
    std::vector<std::string> log;
    // Allocated on the heap because PostNcDestroy deletes it; the test must not use the pointer
    // once the loop has run.
    auto* wnd = new SelfDeletingWnd(&log);
    Create(*wnd);
    const HWND hwnd = wnd->m_hWnd;
    ASSERT_EQ(display->live.size(), 1u);
    // Several closes are queued, as input handlers do; a key press follows them.
    EXPECT_TRUE(wnd->PostMessage(WM_CLOSE));
    // The second close and the key press come up after the window is gone; the log shows no second
    // destruction.
    EXPECT_TRUE(wnd->PostMessage(WM_CLOSE));
    EXPECT_TRUE(::PostMessage(hwnd, WM_KEYDOWN, 'A', 1));
    // The loop ends with the 0 that OnDestroy posted, once the messages queued behind the first
    // close have been discarded.
    EXPECT_EQ(AfxRunMessageLoop(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"OnDestroy", "OnNcDestroy with handle",
                                             "PostNcDestroy", "~SelfDeletingWnd"}));
    // live holds the fake display's native windows, so an empty list shows that the native window
    // was torn down too.
    EXPECT_TRUE(display->live.empty());
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_FALSE(::PostMessage(hwnd, WM_CLOSE, 0, 0));
    CWnd* stale = CWnd::FromHandle(hwnd);  // a wrapper that names no window
    ASSERT_NE(stale, nullptr);
    // Posting through a wrapper whose handle names no window fails instead of queuing anything.
    EXPECT_FALSE(stale->PostMessage(WM_CLOSE));
    // The rectangle starts non-zero so the check shows GetClientRect wrote to it: a dead window
    // gives right as 0.
    RECT rect{1, 2, 3, 4};
    stale->GetClientRect(&rect);
    EXPECT_EQ(rect.right, 0);
}

TEST_F(WndTest, DefaultProcessingClosesOnSystemCloseWithItsLowBitsMasked) {
    struct Case {
        UINT command;
        bool closes;
    } cases[] = {
        {SC_CLOSE, true}, {SC_CLOSE | 0x3, true}, {SC_SCREENSAVE, false}, {SC_KEYMENU, false}};
    // SC_CLOSE | 0x3 still closes because the low bits of the command are masked off before the
    // comparison; SC_SCREENSAVE and SC_KEYMENU leave the window open.
    for (const Case& c : cases) {
        // A fresh window for each row, so a closed one carries nothing over.
        CWnd wnd;
        Create(wnd);
        const HWND hwnd = wnd.m_hWnd;
        wnd.SendMessage(WM_SYSCOMMAND, c.command, 0);
        EXPECT_EQ(IsWindow(hwnd) == FALSE, c.closes) << std::hex << c.command;
        // Closing also empties the wrapper: m_hWnd is null exactly when the window closed.
        EXPECT_EQ(wnd.m_hWnd == nullptr, c.closes);
        // For the closing rows the wrapper is already empty here; for the others this destroys the
        // window that is still open.
        wnd.DestroyWindow();
    }
}

TEST_F(WndTest, QuitEndsTheLoopWithItsCodeAfterThePostedMessages) {
    ProbeWnd wnd;
    Create(wnd);
    wnd.PostMessage(WM_KEYDOWN, 'Q', 1);
    // The quit sits between the two posts, yet the mouse press below is still dispatched before
    // the loop returns 42.
    PostQuitMessage(42);
    wnd.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 2));
    EXPECT_EQ(AfxRunMessageLoop(), 42);
    EXPECT_EQ(wnd.calls, (std::vector<std::string>{"OnKeyDown 81 1 0", "OnLButtonDown 1 1 2"}));
    wnd.DestroyWindow();
}

// Another thread's messages wake the display and arrive in the order of posting with those of the
// loop's own thread.
TEST_F(WndTest, MessagesFromAnotherThreadWakeTheDisplayAndArriveInTurn) {
    ProbeWnd wnd;
    Create(wnd);
    wnd.PostMessage(WM_KEYDOWN, 'A', 1);
    std::thread([&] {
        // Each post from the other thread wakes the display once; the count of 2 below shows that
        // the posts from this thread (A and D) wake nothing.
        PostMessageFromAnyThread(wnd.m_hWnd, WM_KEYDOWN, 'B', 1);
        PostMessageFromAnyThread(wnd.m_hWnd, WM_KEYDOWN, 'C', 1);
    }).join();
    EXPECT_EQ(display->wakes.load(), 2);
    wnd.PostMessage(WM_KEYDOWN, 'D', 1);
    PostQuitMessage(0);
    EXPECT_EQ(AfxRunMessageLoop(), 0);
    // Posts from both threads are served in the order they were made: A, B, C, D.
    EXPECT_EQ(wnd.calls, (std::vector<std::string>{"OnKeyDown 65 1 0", "OnKeyDown 66 1 0",
                                                   "OnKeyDown 67 1 0", "OnKeyDown 68 1 0"}));
    wnd.DestroyWindow();
}

TEST_F(WndTest, PostedComeBeforePaintingAndPaintingBeforeTimers) {
    ProbeWnd wnd;
    Create(wnd);
    ASSERT_EQ(wnd.SetTimer(1, 50, nullptr), 1u);
    // Fires the timer by hand through its key in the fake display's timer map, so WM_TIMER is
    // pending without waiting 50 ms.
    display->FireTimer(display->timers.begin()->first);
    wnd.Invalidate();
    wnd.PostMessage(WM_KEYDOWN, 'K', 1);
    MSG msg;
    std::vector<UINT> order;
    // At most three retrievals; they were made as timer, then paint, then post, and come out in
    // the reverse order, so the kind of message, not its arrival, sets the order.
    for (int i = 0; i < 3 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        order.push_back(msg.message);
        DispatchMessage(&msg);
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_KEYDOWN, WM_PAINT, WM_TIMER}));
    // The dispatched paint and timer produce nothing further.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    wnd.DestroyWindow();
}

// Counts ticks; quits with the count after the third.
class TickWnd : public CWnd {
public:
    int ticks = 0;

protected:
    afx_msg void OnTimer(UINT_PTR id) {
        // The id check keeps other timers from counting; on the third tick the timer is killed
        // before quitting, so the quit code is 100 + 3 = 103.
        if (id == 1 && ++ticks == 3) {
            KillTimer(1);
            PostQuitMessage(100 + ticks);
        }
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TickWnd, CWnd)
ON_WM_TIMER()
END_MESSAGE_MAP()

TEST_F(WndTest, TimerArrivesAsTimerMessagesUntilKilled) {
    TickWnd wnd;
    Create(wnd);
    // SetTimer returns the id it was given, 1.
    ASSERT_EQ(wnd.SetTimer(1, 5000, nullptr), 1u);
    EXPECT_EQ(display->timers.begin()->second, 5000u);
    EXPECT_EQ(AfxRunMessageLoop(), 103);
    // The fake clock reads 3 × 5000 = 15000 after the three ticks, moving from one expiry to the
    // next.
    EXPECT_EQ(display->now, 15000u);
    // KillTimer inside the handler removed the display's timer entry.
    EXPECT_TRUE(display->timers.empty());
    wnd.DestroyWindow();
}

TEST_F(WndTest, TimerTicksMissedWhileBusyGiveOneMessageAndKillDropsIt) {
    ProbeWnd wnd;
    Create(wnd);
    wnd.SetTimer(2, 100, nullptr);
    // The display keys its timers by its own 64-bit key, not by the window's timer id 2.
    const std::uint64_t key = display->timers.begin()->first;
    display->FireTimer(key);
    // Two expiries before anyone looks give a single WM_TIMER, whose wParam is the window's id 2.
    display->FireTimer(key);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_TIMER);
    EXPECT_EQ(msg.wParam, 2u);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    // A tick that is still pending when KillTimer runs is dropped with the timer, so nothing is
    // left to peek.
    display->FireTimer(key);
    EXPECT_TRUE(wnd.KillTimer(2));
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    // A second kill finds no timer and returns FALSE.
    EXPECT_FALSE(wnd.KillTimer(2));
    wnd.DestroyWindow();
}

TEST_F(WndTest, TimerIntervalIsClampedAndDiesWithItsWindow) {
    ProbeWnd wnd;
    Create(wnd);
    // An interval of 0 is raised to USER_TIMER_MINIMUM.
    wnd.SetTimer(1, 0, nullptr);
    EXPECT_EQ(display->timers.begin()->second, USER_TIMER_MINIMUM);
    wnd.SetTimer(1, static_cast<UINT>(-1000), nullptr);  // a negative wait read from settings
    // Setting id 1 again replaces the timer instead of adding a second one.
    ASSERT_EQ(display->timers.size(), 1u);
    // static_cast<UINT>(-1000) is 4294966296, which is above USER_TIMER_MAXIMUM, so it is lowered
    // to the maximum.
    EXPECT_EQ(display->timers.begin()->second, USER_TIMER_MAXIMUM);
    wnd.DestroyWindow();
    // Destroying the window removes its timers from the display.
    EXPECT_TRUE(display->timers.empty());
    // A handle built from 1 << 40 names no window, so SetTimer fails with 0.
    EXPECT_EQ(::SetTimer(reinterpret_cast<HWND>(std::uintptr_t{1} << 40), 1, 10, nullptr), 0u);
}

TEST_F(WndTest, GetMessageReportsWhenNothingCanEverArrive) {
    // With the display removed, GetMessage reports -1 instead of waiting, and the loop passes that
    // -1 on as its result.
    AfxSetDisplay(nullptr);
    MSG msg;
    EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), -1);
    EXPECT_EQ(AfxRunMessageLoop(), -1);
}

// Turns a RECT into four comparable values in the order left, top, right, bottom.
std::array<LONG, 4> Corners(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

TEST_F(WndTest, VisibleWindowIsPaintedOnceAndDrawingIsPresented) {
    ProbeWnd wnd;
    // WS_EX_TOPMOST and WS_POPUP | WS_VISIBLE reach the display as the popup, topmost and visible
    // flags checked below.
    ASSERT_TRUE(wnd.CreateEx(WS_EX_TOPMOST, AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW), "",
                             WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr, nullptr));
    ASSERT_EQ(display->created.size(), 1u);
    const NativeWindowParams& params = display->created[0];
    EXPECT_TRUE(params.popup && params.topmost && params.visible);
    EXPECT_EQ(params.parent, nullptr);
    EXPECT_EQ(params.rect.right, 1024);
    // The drawing surface has the window's size, 1024 × 768.
    EXPECT_EQ(params.surface->width, 1024);
    EXPECT_EQ(params.surface->height, 768);
    RECT client;
    wnd.GetClientRect(&client);
    EXPECT_EQ(client.right, 1024);
    EXPECT_EQ(client.bottom, 768);

    wnd.UpdateWindow();  // paints at once, so nothing is left for the loop
    EXPECT_EQ(wnd.calls, std::vector<std::string>{"OnPaint"});
    MSG msg;
    // UpdateWindow left no WM_PAINT in the queue.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    FakeDisplay::Window* native = display->WindowOf(wnd.m_hWnd);
    ASSERT_NE(native, nullptr);
    // That paint presented the surface exactly once.
    EXPECT_EQ(native->presents, 1);
    EXPECT_EQ(Corners(native->presented), (Corners(RECT{0, 0, 1024, 768})));  // shown whole

    // A device context shows what it drew, and nothing when it drew nothing.
    CDC* dc = wnd.GetDC();
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc->m_hDC->surface, params.surface);
    // The device context reports 96 for LOGPIXELSY.
    EXPECT_EQ(dc->GetDeviceCaps(LOGPIXELSY), 96);
    // Releasing a context that drew nothing presents nothing, so presents stays at 1.
    EXPECT_EQ(wnd.ReleaseDC(dc), 1);
    EXPECT_EQ(native->presents, 1);
    dc = wnd.GetDC();
    dc->FillSolidRect(10, 20, 30, 40, RGB(1, 2, 3));
    dc->FillSolidRect(100, 5, 10, 10, RGB(1, 2, 3));
    dc->FillSolidRect(1020, 760, 50, 50, RGB(1, 2, 3));  // clipped to the window
    EXPECT_EQ(wnd.ReleaseDC(dc), 1);
    EXPECT_EQ(native->presents, 2);
    // The presented area is the bounding box of the fills, clipped to the window: left 10 from the
    // first fill, top 5 from the second, and right 1024 and bottom 768 from the third, whose 1070
    // × 810 corner was cut at the window's edge.
    EXPECT_EQ(Corners(native->presented), (Corners(RECT{10, 5, 1024, 768})));
    wnd.DestroyWindow();
}

TEST_F(WndTest, InvalidatedPartsJoinIntoOnePaint) {
    CWnd wnd;
    Create(wnd);
    const HWND hwnd = wnd.m_hWnd;
    RECT a{10, 10, 20, 20}, b{50, 5, 60, 15}, outside{500, 500, 600, 600};
    // a and b are joined into their bounding rectangle: left 10 and bottom 20 come from a, top 5
    // and right 60 from b.
    wnd.InvalidateRect(&a, FALSE);
    wnd.InvalidateRect(&b, FALSE);
    wnd.InvalidateRect(&outside, TRUE);  // nothing of it is in the window
    PAINTSTRUCT paint;
    ASSERT_NE(BeginPaint(hwnd, &paint), nullptr);
    EXPECT_EQ(paint.rcPaint.left, 10);
    EXPECT_EQ(paint.rcPaint.top, 5);
    EXPECT_EQ(paint.rcPaint.right, 60);
    EXPECT_EQ(paint.rcPaint.bottom, 20);
    // fErase is false because the only erase request was for the rectangle outside the window,
    // which was dropped whole.
    EXPECT_FALSE(paint.fErase);
    EndPaint(hwnd, &paint);
    MSG msg;
    // EndPaint validated the joined area, so no WM_PAINT remains.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    wnd.DestroyWindow();
}

TEST_F(WndTest, DeviceContextOutlivingItsWindowDrawsNothing) {
    CWnd wnd;
    Create(wnd);
    const HWND hwnd = wnd.m_hWnd;
    CDC* dc = wnd.GetDC();
    wnd.DestroyWindow();
    // Destroying the window detaches the context from its surface, so the context has nothing left
    // to draw on.
    EXPECT_EQ(dc->m_hDC->surface, nullptr);
    // Drawing then fails instead of reaching the display.
    EXPECT_FALSE(dc->TextOut(0, 0, "x", 1));
    // Releasing through the handle of the destroyed window still answers 1.
    EXPECT_EQ(ReleaseDC(hwnd, dc->m_hDC), 1);
    // The test deletes the CDC wrapper itself once the context is released.
    delete dc;
}

TEST_F(WndTest, ForeignParentGivesItsSizeAndTakesTheChild) {
    // Registers a window of another program, with a client size of 152 × 112, under the native id
    // 0x2A00007.
    display->foreignWindows[0x2A00007] = {152, 112};
    CWnd* parent = CWnd::FromHandle(reinterpret_cast<HWND>(static_cast<std::intptr_t>(0x2A00007)));
    ASSERT_NE(parent, nullptr);
    // Asking for the same handle again gives back the same wrapper.
    EXPECT_EQ(CWnd::FromHandle(parent->m_hWnd), parent);
    RECT rect;
    parent->GetClientRect(&rect);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.right, 152);
    EXPECT_EQ(rect.bottom, 112);

    ProbeWnd child;
    // The foreign window's client rectangle is used as the child's placement.
    ASSERT_TRUE(
        child.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, rect, parent, 0));
    // The display receives the foreign id as the parent, and the child is not made as a popup.
    EXPECT_EQ(ForeignWindowId(display->created.back().parent), 0x2A00007u);
    EXPECT_FALSE(display->created.back().popup);
    child.GetClientRect(&rect);
    // The child fills the parent's 152-pixel width.
    EXPECT_EQ(rect.right, 152);
    child.DestroyWindow();
}

TEST_F(WndTest, ParentThatNamesNoWindowFailsTheCreationSilently) {
    // A handle read from a negative number is no X11 id at all.
    CWnd* negative = CWnd::FromHandle(reinterpret_cast<HWND>(static_cast<std::intptr_t>(-5)));
    ASSERT_NE(negative, nullptr);
    ProbeWnd orphan;
    EXPECT_FALSE(orphan.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, 0, 0, 9, 9,
                                 negative->m_hWnd, nullptr));
    // A well-formed id that the fake display does not know, so its client rectangle reads as
    // empty.
    CWnd* parent = CWnd::FromHandle(reinterpret_cast<HWND>(static_cast<std::intptr_t>(12345)));
    RECT rect{1, 1, 1, 1};
    parent->GetClientRect(&rect);
    EXPECT_EQ(rect.right, 0);
    ProbeWnd child;
    // With a parent that names no window, creation fails before any handler runs or any message is
    // queued.
    EXPECT_FALSE(
        child.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, rect, parent, 0));
    EXPECT_EQ(child.m_hWnd, nullptr);
    EXPECT_TRUE(child.calls.empty());
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    // A child needs a parent; an unregistered class makes nothing either.
    EXPECT_FALSE(child.CreateEx(0, "", "", WS_CHILD, 0, 0, 5, 5, nullptr, nullptr));
    EXPECT_FALSE(child.CreateEx(0, "no such class", "", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr));
    // None of the failed creations reached the display.
    EXPECT_TRUE(display->created.empty());
}

class RefusingWnd : public CWnd {
public:
    std::vector<std::string> calls;

protected:
    // Returning -1 refuses the window: OnDestroy still follows, CreateEx returns FALSE, and m_hWnd
    // stays null.
    afx_msg int OnCreate(LPCREATESTRUCT create) {
        // The CREATESTRUCT carries the requested 30 × 40 size and the title.
        calls.push_back(Text("OnCreate %dx%d %s", create->cx, create->cy, create->lpszName));
        return -1;
    }
    afx_msg void OnDestroy() { calls.push_back("OnDestroy"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(RefusingWnd, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

TEST_F(WndTest, CreateHandlerCanRefuseTheWindow) {
    RefusingWnd wnd;
    EXPECT_FALSE(wnd.CreateEx(0, nullptr, "title", WS_POPUP, 0, 0, 30, 40, nullptr, nullptr));
    EXPECT_EQ(wnd.calls, (std::vector<std::string>{"OnCreate 30x40 title", "OnDestroy"}));
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_TRUE(display->live.empty());
}

TEST_F(WndTest, ForeignDestructionOfTheNativeWindowDestroysTheWindow) {
    std::vector<std::string> log;
    auto* wnd = new SelfDeletingWnd(&log);
    Create(*wnd);
    const HWND hwnd = wnd->m_hWnd;
    // The queued event reports that the native window vanished; the loop handles it with the same
    // handlers as a close, ending in deletion and the quit posted by OnDestroy.
    display->QueueEvent([hwnd] { DisplayWindowGone(hwnd); });
    EXPECT_EQ(AfxRunMessageLoop(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"OnDestroy", "OnNcDestroy with handle",
                                             "PostNcDestroy", "~SelfDeletingWnd"}));
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(WndTest, ClassCursorIsGivenAtCreationAndByDefaultCursorHandling) {
    HCURSOR invisible = LoadCursorResource(129);
    ASSERT_NE(invisible, nullptr);
    const char* className = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, invisible);
    // The same style and cursor give the same class name twice; another style gives another name.
    EXPECT_STREQ(className, AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, invisible));
    EXPECT_STRNE(className, AfxRegisterWndClass(CS_HREDRAW, invisible));
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, className, "", WS_POPUP, 0, 0, 8, 8, nullptr, nullptr));
    // The class cursor is handed to the display when the window is made.
    EXPECT_EQ(display->created.back().cursor, invisible);
    FakeDisplay::Window* native = display->WindowOf(wnd.m_hWnd);
    const LPARAM overClient = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);
    wnd.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(wnd.m_hWnd), overClient);
    SetCursor(nullptr);  // hides the pointer over the window under it
    // SetCursor records the change on the window under the pointer.
    EXPECT_TRUE(native->cursorSet);
    EXPECT_EQ(native->cursor, nullptr);
    // WM_SETCURSOR over the client area with default handling puts the class cursor back and
    // returns TRUE.
    EXPECT_EQ(wnd.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(wnd.m_hWnd), overClient),
              TRUE);
    EXPECT_EQ(native->cursor, invisible);
    wnd.DestroyWindow();
}

TEST_F(WndTest, ScreenMetricsComeFromTheDisplay) {
    display->screenWidth = 1920;
    display->screenHeight = 1080;
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
    // An index that the display does not answer yields 0.
    EXPECT_EQ(GetSystemMetrics(2), 0);
    // One monitor: the virtual screen is the primary one.
    EXPECT_EQ(GetSystemMetrics(SM_XVIRTUALSCREEN), 0);
    EXPECT_EQ(GetSystemMetrics(SM_YVIRTUALSCREEN), 0);
    EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 1920);
    EXPECT_EQ(GetSystemMetrics(SM_CYVIRTUALSCREEN), 1080);
    // A second monitor left of the primary one, reaching higher.
    display->virtualScreen = RECT{-1280, -200, 1920, 1080};
    EXPECT_EQ(GetSystemMetrics(SM_XVIRTUALSCREEN), -1280);
    EXPECT_EQ(GetSystemMetrics(SM_YVIRTUALSCREEN), -200);
    // Width and height are right minus left and bottom minus top: 1920 - (-1280) = 3200 and 1080 -
    // (-200) = 1280.
    EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 3200);
    EXPECT_EQ(GetSystemMetrics(SM_CYVIRTUALSCREEN), 1280);
    // The primary screen's own width is unaffected by the second monitor.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
}

TEST_F(WndTest, MonitorsComeFromTheDisplayPrimaryFirstThenInScreenOrder) {
    display->screenWidth = 1920;
    display->screenHeight = 1080;
    const RECT primary{0, 0, 1920, 1080};
    const RECT left{-1280, -200, 0, 824};
    const RECT right{1920, 0, 3840, 1080};
    const RECT below{1920, 1080, 3840, 2160};
    struct Case {
        const char* what;
        std::optional<std::vector<RECT>> reported;
        std::vector<RECT> expected;
    };
    // A reported list is reordered with the primary first, then by left edge and, on the same left
    // edge, by top; duplicates and monitors without area are dropped; with no list the primary
    // alone is given, sized from screenWidth and screenHeight.
    const Case cases[] = {
        {"a display that knows one screen", std::nullopt, {primary}},
        {"others after the primary, left to right",
         std::vector{primary, right, left},
         {primary, left, right}},
        {"one column, top to bottom", std::vector{primary, below, right}, {primary, right, below}},
        {"a mirror of the primary and a copy left out",
         std::vector{primary, right, primary, right},
         {primary, right}},
        {"monitors without area left out",
         std::vector{RECT{0, 0, 0, 0}, primary, RECT{5, 5, 5, 9}},
         {primary}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // nullopt stands for a display that reports no list of monitors.
        display->monitors = c.reported;
        EXPECT_EQ(GetMonitorRects(), c.expected);
    }
}

// However often the display reports a change before the windows look, each top-level window
// takes one WM_DISPLAYCHANGE, and the list it then reads is the last one; a child window (it
// lies within its parent, which hears of it) takes none.
TEST_F(WndTest, AMonitorChangeReachesEveryTopLevelWindowOnce) {
    CWnd first, second, child;
    Create(first);
    Create(second);
    // A child of first; it must receive no WM_DISPLAYCHANGE.
    ASSERT_TRUE(child.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10,
                               first.m_hWnd, nullptr));
    // Clears the child's creation messages so that only display changes remain to be taken.
    DrainMessages();
    const RECT primary{0, 0, 1024, 768};
    const RECT secondMonitor{1024, 0, 2048, 768};
    const RECT thirdMonitor{-800, 0, 0, 600};
    // Removes only WM_DISPLAYCHANGE messages, filtering on that one message.
    auto takeChanges = [] {
        std::vector<MSG> taken;
        MSG msg;
        while (PeekMessage(&msg, nullptr, WM_DISPLAYCHANGE, WM_DISPLAYCHANGE, PM_REMOVE))
            taken.push_back(msg);
        return taken;
    };
    EXPECT_TRUE(takeChanges().empty());

    // Two changes before anyone looks still give each top-level window a single message.
    display->ChangeMonitors({primary, secondMonitor});
    display->ChangeMonitors({primary, secondMonitor, thirdMonitor});
    std::vector<MSG> changes = takeChanges();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].hwnd, first.m_hWnd);
    EXPECT_EQ(changes[1].hwnd, second.m_hWnd);
    // lParam packs the primary's size: width 1024 in the low word, height 768 in the high word.
    EXPECT_EQ(changes[0].lParam, MAKELPARAM(1024, 768));
    // The list read now is the last one reported, primary first and then by left edge, so -800
    // comes before 1024.
    EXPECT_EQ(GetMonitorRects(), (std::vector<RECT>{primary, thirdMonitor, secondMonitor}));
    EXPECT_EQ(GetSystemMetrics(SM_XVIRTUALSCREEN), -800);
    // The virtual screen spans -800 to 2048, so its width is 2848.
    EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 2848);

    // The next change, after the windows took the last, is news again; a window going away
    // takes nothing.
    second.DestroyWindow();
    display->ChangeMonitors({primary});
    changes = takeChanges();
    ASSERT_EQ(changes.size(), 1u);
    // Only first is left to be told.
    EXPECT_EQ(changes[0].hwnd, first.m_hWnd);
    EXPECT_EQ(GetMonitorRects(), std::vector<RECT>{primary});
    first.DestroyWindow();
}

// Counts how often the display factory runs, so the test can see when a display is made.
int factoryCalls = 0;
std::unique_ptr<PlatformDisplay> CountingFactory() {
    ++factoryCalls;
    // Each call makes a fresh fake display.
    return std::make_unique<FakeDisplay>();
}

TEST(Display, IsMadeOnFirstNeedOnly) {
    AfxSetDisplay(nullptr);
    AfxSetDisplayFactory(&CountingFactory);
    // Posting and looking at the queue need no display.
    PostMessage(nullptr, WM_USER, 0, 0);
    MSG msg;
    EXPECT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(IsWindow(nullptr));
    EXPECT_EQ(factoryCalls, 0);
    // AfxPeekDisplay looks without making a display.
    EXPECT_EQ(AfxPeekDisplay(), nullptr);
    // The first metrics query needs a display and so makes one; the fake's screen is 1024 × 768
    // unless a test sets it.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
    EXPECT_EQ(factoryCalls, 1);
    // Unsets the factory and closes the display it made, so later tests do not pick up this one.
    AfxSetDisplayFactory(nullptr);
    AfxCloseDisplay();
}

}  // namespace

namespace {

// Makes a window its main window and closes it at once, or quits with its own code.
class WindowApp : public CWinApp {
public:
    explicit WindowApp(int quitCode) : quitCode_(quitCode) {}
    BOOL InitInstance() override {
        // A null class name is accepted here.
        if (!window.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 4, 4, nullptr, nullptr))
            return FALSE;
        m_pMainWnd = &window;
        // A non-zero code quits at once and leaves the window alive; zero closes the window
        // instead, and its destruction ends the loop.
        if (quitCode_)
            PostQuitMessage(quitCode_);
        else
            window.PostMessage(WM_CLOSE);
        return TRUE;
    }
    CWnd window;

private:
    int quitCode_;
};

TEST_F(WndTest, MainWindowDestructionEndsTheApplicationLoop) {
    WindowApp app(0);
    char arg0[] = "prog";
    char* argv[] = {arg0, nullptr};
    EXPECT_EQ(AfxWinMain(1, argv), 0);
    // Destroying the main window cleared m_pMainWnd and emptied the window's handle, and the
    // loop's result is 0.
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(app.window.m_hWnd, nullptr);
}

TEST_F(WndTest, ApplicationExitCodeIsTheQuitCode) {
    WindowApp app(5);
    char arg0[] = "prog";
    char* argv[] = {arg0, nullptr};
    EXPECT_EQ(AfxWinMain(1, argv), 5);
    EXPECT_EQ(app.m_pMainWnd, &app.window);
    // The loop ended on the quit code while the window still lived; destroying it now clears
    // m_pMainWnd.
    app.window.DestroyWindow();
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    DrainMessages();  // the quit message that the main window's destruction posted
}

}  // namespace
