// The Qt display on a real X server with two RandR monitors (Xorg with the dummy driver, whose
// one output is split in two by xrandr --setmonitor): the monitors it reports, and a change of
// them reaching the core's top-level windows as WM_DISPLAYCHANGE. Needs root and the dummy
// driver; skipped without them (a failure under CI).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/qt_display.h"
#include "platform/window/display.h"
#include "platform/window/message_queue.h"
#include "platform/window/wnd.h"
#include "support/child_process.h"
#include "support/rect_printer.h"
#include "support/skip.h"
#include "support/temp_folder.h"

namespace {

constexpr std::chrono::milliseconds kSettles(10000);

const RECT kPrimary{0, 0, 800, 600};
const RECT kRight{800, 0, 1600, 600};

class QtMonitorsTest : public ::testing::Test {
protected:
    // One server and one display for the whole program: Qt starts its application once.
    static void SetUpTestSuite() {
        xrandr = new std::string(FindProgram("xrandr"));
        folder = new TempFolder;
        server = new PrivateXServer;
        if (xrandr->empty() || !server->StartDummyXorg(folder->Path()) ||
            !Xrandr({"--output", "DUMMY0", "--mode", "800x600", "--fb", "1600x600"}) ||
            !Xrandr({"--setmonitor", "R", "800/200x600/150+800+0", "none"}))
            return;
        setenv("DISPLAY", server->Display().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        AfxSetDisplay(CreateQtDisplay());
    }
    static void TearDownTestSuite() {
        AfxCloseDisplay();
        delete server;
        delete folder;
        delete xrandr;
    }
    void SetUp() override {
        if (!AfxPeekDisplay())
            SLIDORA_SKIP() << "no Xorg with the dummy driver and xrandr, or not root";
    }

    static bool Xrandr(std::vector<std::string> args) {
        args.insert(args.begin(), *xrandr);
        ChildProcess tool;
        return tool.Start(args, EnvironmentWith({"DISPLAY=" + server->Display()})) &&
               tool.WaitExit(kSettles) == 0;
    }

    static std::string* xrandr;
    static TempFolder* folder;
    static PrivateXServer* server;
};

std::string* QtMonitorsTest::xrandr = nullptr;
TempFolder* QtMonitorsTest::folder = nullptr;
PrivateXServer* QtMonitorsTest::server = nullptr;

// The WM_DISPLAYCHANGE messages that arrive while the display's events are handled until `done`
// holds or `limit` has passed.
std::vector<MSG> TakeDisplayChanges(const std::function<bool(const std::vector<MSG>&)>& done,
                                    std::chrono::milliseconds limit = kSettles) {
    std::vector<MSG> taken;
    PollUntil(
        [&] {
            MSG msg;
            while (PeekMessage(&msg, nullptr, WM_DISPLAYCHANGE, WM_DISPLAYCHANGE, PM_REMOVE))
                taken.push_back(msg);
            return done(taken);
        },
        limit);
    return taken;
}

TEST_F(QtMonitorsTest, EveryMonitorIsReportedThePrimaryFirst) {
    EXPECT_EQ(GetMonitorRects(), (std::vector<RECT>{kPrimary, kRight}));
    EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 1600);
}

// Each change of the monitors comes as one WM_DISPLAYCHANGE to the top-level window, with the
// primary's size, and the list is the new one by then: a monitor added, the primary made smaller
// and larger again, and monitors removed down to the primary alone and added again.
TEST_F(QtMonitorsTest, AChangeOfTheMonitorsArrivesAsOneDisplayChange) {
    CWnd wnd;
    ASSERT_TRUE(
        wnd.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    const RECT lowerRight{800, 300, 1200, 600};
    const RECT smallPrimary{0, 0, 640, 480};
    struct Step {
        std::vector<std::string> xrandr;
        std::vector<RECT> monitors;
    };
    const Step steps[] = {
        {{"--setmonitor", "S", "400/100x300/75+800+300", "none"}, {kPrimary, kRight, lowerRight}},
        {{"--output", "DUMMY0", "--mode", "640x480"}, {smallPrimary, kRight, lowerRight}},
        {{"--output", "DUMMY0", "--mode", "800x600"}, {kPrimary, kRight, lowerRight}},
        {{"--delmonitor", "R"}, {kPrimary, lowerRight}},
        {{"--delmonitor", "S"}, {kPrimary}},
        {{"--setmonitor", "R", "800/200x600/150+800+0", "none"}, {kPrimary, kRight}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.xrandr[0] + " " + step.xrandr[1]);
        ASSERT_TRUE(Xrandr(step.xrandr));
        std::vector<MSG> changes = TakeDisplayChanges([&](const std::vector<MSG>& taken) {
            return !taken.empty() && GetMonitorRects() == step.monitors;
        });
        EXPECT_EQ(GetMonitorRects(), step.monitors);
        // Whatever of the change was still on its way is taken too.
        const std::vector<MSG> late = TakeDisplayChanges(
            [](const std::vector<MSG>&) { return false; }, std::chrono::milliseconds(300));
        changes.insert(changes.end(), late.begin(), late.end());
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0].hwnd, wnd.m_hWnd);
        const RECT& primary = step.monitors[0];
        EXPECT_EQ(changes[0].lParam, MAKELPARAM(primary.right, primary.bottom));
    }
    wnd.DestroyWindow();
}

}  // namespace
