// The window modes of the application object on the fake display: what they open, and that a
// window that cannot be made ends the program with a failure code.
#include "app/saver_app.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/message_box.h"
#include "platform/window/message_queue.h"
#include "platform/window/wnd.h"
#include "support/fake_dialog_services.h"
#include "support/fake_display.h"
#include "support/picture_files.h"
#include "support/temp_folder.h"

namespace {

// The foreign parent the fake display knows; SetUp gives it a 200 × 150 client area.
constexpr std::uint32_t kParentId = 4660;  // 0x1234

class SaverAppTest : public testing::Test {
protected:
    void SetUp() override {
        // Each test installs a fresh fake display and dialog services, and registers the parent
        // before any preview starts.
        display = FakeDisplay::Install();
        services = FakeDialogServices::Install();
        display->foreignWindows[kParentId] = {200, 150};
    }
    void TearDown() override {
        // Destroying the main window and draining messages leaves no window or message behind for
        // the next test.
        if (app.m_pMainWnd)
            app.m_pMainWnd->DestroyWindow();
        DrainMessages();
    }

    // The command line the framework hands over: the program's name, then args.
    void SetCommandLine(const std::vector<std::string>& args) {
        // storage owns the strings and argv points into them, so storage must not change while
        // __argv is in use. The trailing null mirrors a C argv, while __argc counts only the
        // strings.
        storage = args;
        storage.insert(storage.begin(), "slidora");
        argv.clear();
        for (std::string& arg : storage)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        __argc = static_cast<int>(storage.size());
        __argv = argv.data();
    }
    BOOL Start(const std::vector<std::string>& args) {
        SetCommandLine(args);
        return app.InitInstance();
    }

    FakeDisplay* display = nullptr;
    FakeDialogServices* services = nullptr;
    CSaverApp app;
    std::vector<std::string> storage;
    std::vector<char*> argv;
};

TEST_F(SaverAppTest, RunModeOpensATopMostPopUpOverThePrimaryScreen) {
    display->screenWidth = 1280;
    display->screenHeight = 1024;
    // /s is the run mode.
    ASSERT_TRUE(Start({"/s"}));
    ASSERT_NE(app.m_pMainWnd, nullptr);
    ASSERT_EQ(display->created.size(), 1u);
    const NativeWindowParams& params = display->created[0];
    EXPECT_EQ(params.hwnd, app.m_pMainWnd->m_hWnd);
    EXPECT_TRUE(params.popup && params.topmost && params.visible);
    EXPECT_EQ(params.parent, nullptr);
    EXPECT_EQ(params.rect.left, 0);
    EXPECT_EQ(params.rect.top, 0);
    EXPECT_EQ(params.rect.right, 1280);
    EXPECT_EQ(params.rect.bottom, 1024);
    EXPECT_EQ(app.ExitInstance(), 0);
}

// Full screen covers every monitor, the primary screen's origin being where screen coordinates
// start: here a second monitor lies left of the primary one and reaches lower.
TEST_F(SaverAppTest, FullScreenCoversEveryMonitor) {
    for (const char* mode : {"/s", "--full-screen"}) {
        SCOPED_TRACE(mode);
        // Installing a new display for each mode means the loop sees only that iteration's one
        // created window.
        display = FakeDisplay::Install();
        display->screenWidth = 1280;
        display->screenHeight = 1024;
        // The virtual screen runs from x -800 to 1280 and from y 0 to 1200. The window takes it
        // whole, not just the primary's 1280 × 1024.
        display->virtualScreen = RECT{-800, 0, 1280, 1200};
        ASSERT_TRUE(Start({mode}));
        ASSERT_EQ(display->created.size(), 1u);
        const RECT& rect = display->created[0].rect;
        EXPECT_EQ(rect.left, -800);
        EXPECT_EQ(rect.top, 0);
        EXPECT_EQ(rect.right, 1280);
        EXPECT_EQ(rect.bottom, 1200);
        // Cleared so that TearDown does not destroy the window a second time.
        app.m_pMainWnd->DestroyWindow();
        app.m_pMainWnd = nullptr;
    }
}

TEST_F(SaverAppTest, PreviewIsAChildSizedToTheParentsClientArea) {
    ASSERT_TRUE(Start({"/p", std::to_string(kParentId)}));
    ASSERT_NE(app.m_pMainWnd, nullptr);
    const NativeWindowParams& params = display->created.at(0);
    EXPECT_EQ(ForeignWindowId(params.parent), kParentId);
    EXPECT_FALSE(params.popup || params.topmost);
    EXPECT_TRUE(params.visible);
    EXPECT_EQ(params.rect.right, 200);
    EXPECT_EQ(params.rect.bottom, 150);
}

TEST_F(SaverAppTest, APreviewWithoutItsWindowEndsWithAFailureCode) {
    // 999 is unknown to the display. 0x1234 names the known parent in hexadecimal and -4660 is its
    // negative, yet both are refused along with a missing id, 0 and a number too large.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"/p", "999"},
                                                 {"/p"},
                                                 {"/p", "0"},
                                                 {"/p", "0x1234"},
                                                 {"/p", "-4660"},
                                                 {"/p", "99999999999999"}}) {
        SCOPED_TRACE(args.size() > 1 ? args[1] : "(none)");
        CSaverApp local;  // a fresh failure flag; the first application stays the current one
        SetCommandLine(args);
        EXPECT_FALSE(local.InitInstance());
        EXPECT_EQ(local.m_pMainWnd, nullptr);
        EXPECT_EQ(local.ExitInstance(), 1);
        // A failed start leaves no live window and no timer behind.
        EXPECT_TRUE(display->live.empty());
        EXPECT_TRUE(display->timers.empty());
    }
}

// With Resume, the shows that stand for the screen saver remember their place; a preview fitted
// into a settings program's pane neither reads nor writes the memory.
TEST_F(SaverAppTest, OnlyTheSaversShowsRemember) {
    TempFolder pictures;
    ASSERT_TRUE(WriteSolidBmp(pictures / "a.bmp", 4, 4, RGB(255, 0, 0)));
    // The old XDG_STATE_HOME is kept and put back at the end, so later tests see the environment
    // unchanged.
    const char* oldState = std::getenv("XDG_STATE_HOME");
    const std::optional<std::string> keptState =
        oldState ? std::optional<std::string>(oldState) : std::nullopt;
    struct Case {
        std::vector<std::string> mode;
        bool remembers;
    };
    const std::string parent = std::to_string(kParentId);
    const Case cases[] = {
        {{"--window-id", parent}, false},
        {{"--root"}, true},
        {{"--full-screen"}, true},
    };
    // Set for every case, so the --window-id run's parent is also the window the environment
    // names, and that run must still not remember.
    setenv("XSCREENSAVER_WINDOW", parent.c_str(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode[0]);
        // A fresh state folder for each case, so any file found in it afterwards was written by
        // that case's show.
        TempFolder state;
        setenv("XDG_STATE_HOME", state.Path().c_str(), 1);
        std::vector<std::string> args = c.mode;
        args.insert(args.end(), {"--folder", pictures.Path(), "--resume"});
        CSaverApp local;
        SetCommandLine(args);
        ASSERT_TRUE(local.InitInstance());
        ASSERT_NE(local.m_pMainWnd, nullptr);
        local.m_pMainWnd->DestroyWindow();  // the memory's writes end with the window
        local.m_pMainWnd = nullptr;
        DrainMessages();
        EXPECT_EQ(!state.Names().empty(), c.remembers);
    }
    unsetenv("XSCREENSAVER_WINDOW");
    if (keptState)
        setenv("XDG_STATE_HOME", keptState->c_str(), 1);
    else
        unsetenv("XDG_STATE_HOME");
}

TEST_F(SaverAppTest, RunModeWithoutADisplayEndsWithAFailureCode) {
    // With neither a display nor a factory to make one, the run mode cannot open its window.
    AfxSetDisplay(nullptr);
    AfxSetDisplayFactory(nullptr);
    EXPECT_FALSE(Start({"/s"}));
    EXPECT_EQ(app.ExitInstance(), 1);
}

TEST_F(SaverAppTest, TheLoopRunsUntilTheWindowIsClosed) {
    ASSERT_TRUE(Start({"/s"}));
    const HWND window = app.m_pMainWnd->m_hWnd;
    // The key press is posted once the loop runs. It ends the show, so Run returns 0 and the
    // window is gone.
    display->QueueEvent([window] { PostMessage(window, WM_KEYDOWN, 'A', 1); });
    EXPECT_EQ(app.Run(), 0);
    EXPECT_FALSE(IsWindow(window));
    app.m_pMainWnd = nullptr;  // the window object deleted itself
}

}  // namespace

namespace {

// The settings dialog is the main window while it runs; the program ends when it closes.
TEST_F(SaverAppTest, ConfigureModeRunsTheSettingsDialogAsMainWindow) {
    // No argument, /c, -C and c:1234 all open the settings dialog.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"/c"}, {"-C"}, {"c:1234"}}) {
        SCOPED_TRACE(args.empty() ? "no argument" : args[0]);
        bool mainWindowIsTheDialog = false;
        // The check runs inside the dialog's loop, the only time the dialog is the main window;
        // IDCANCEL then closes it.
        display->QueueEvent([&] {
            FakeDialogServices::Dialog* dialog = services->OpenDialog();
            mainWindowIsTheDialog =
                dialog && app.m_pMainWnd && app.m_pMainWnd->m_hWnd == dialog->params.hwnd;
            if (dialog)
                PostMessage(dialog->params.hwnd, WM_COMMAND, IDCANCEL, 0);
        });
        // InitInstance returns FALSE once the dialog has closed, since no loop is left to run, yet
        // the exit code stays 0.
        EXPECT_FALSE(Start(args));
        EXPECT_TRUE(mainWindowIsTheDialog);
        EXPECT_EQ(app.m_pMainWnd, nullptr);
        EXPECT_EQ(app.m_nExitCode, 0);
        EXPECT_TRUE(services->dialogs.empty());
        DrainMessages();
    }
}

TEST_F(SaverAppTest, ConfigureModeWithoutADisplayEndsWithAFailureCode) {
    // Only the display is removed here, and the settings dialog still cannot open without it.
    AfxSetDisplay(nullptr);
    EXPECT_FALSE(Start({"/c"}));
    EXPECT_EQ(app.m_nExitCode, 1);
}

}  // namespace
