// End to end on a real X server (Xvfb): a pop-up window and a preview child made by window_smoke,
// checked through screenshots, real input and the destruction of a parent made by another client.
// Skipped when Xvfb is not installed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/skip.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(20);

// A child process with its standard output read line by line.
class Process {
public:
    Process(const std::vector<std::string>& args, const std::string& display) {
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0)
            return;
        child_.Start(args, EnvironmentWith({"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb"}), out[1]);
        close(out[1]);
        out_ = out[0];
        fcntl(out_, F_SETFL, O_NONBLOCK);
    }
    ~Process() {
        if (out_ >= 0)
            close(out_);
    }

    // Waits for a line that starts with prefix and was not taken before (lines may come in any
    // order); returns it, or nothing at the time limit or the end of the output.
    std::optional<std::string> WaitForLine(const std::string& prefix,
                                           Clock::duration patience = kPatience) {
        const auto end = Clock::now() + patience;
        for (;;) {
            for (size_t n; (n = buffer_.find('\n')) != std::string::npos;) {
                lines.push_back(buffer_.substr(0, n));
                taken_.push_back(false);
                buffer_.erase(0, n + 1);
            }
            for (size_t i = 0; i < lines.size(); ++i) {
                if (!taken_[i] && lines[i].rfind(prefix, 0) == 0) {
                    taken_[i] = true;
                    return lines[i];
                }
            }
            if (Clock::now() >= end || !ReadSome(end))
                return std::nullopt;
        }
    }

    // The exit code, or nothing when the process did not end within the time limit.
    std::optional<int> WaitForExit() {
        return child_.WaitExit(std::chrono::duration_cast<std::chrono::milliseconds>(kPatience));
    }

    std::vector<std::string> lines;

private:
    bool ReadSome(Clock::time_point end) {
        pollfd fd{out_, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        if (poll(&fd, 1, static_cast<int>(std::max<long>(left.count(), 0))) <= 0)
            return false;
        char chunk[512];
        const ssize_t got = read(out_, chunk, sizeof chunk);
        if (got <= 0)
            return false;
        buffer_.append(chunk, static_cast<size_t>(got));
        return true;
    }

    ChildProcess child_;
    int out_ = -1;
    std::string buffer_;
    std::vector<bool> taken_;
};

// Runs a command on the X server for at most 20 s and returns its standard output; says so when
// the command had to be stopped.
std::string Capture(const std::string& command, const std::string& display) {
    const std::string full = "DISPLAY=" + display + " timeout 20 " + command;
    std::string output;
    if (FILE* pipe = popen(full.c_str(), "r")) {
        char chunk[65536];
        for (size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;)
            output.append(chunk, n);
        const int status = pclose(pipe);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 124)
            ADD_FAILURE() << "waited 20 s for '" << command << "' to end";
    }
    return output;
}

class XvfbTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    void SetUp() override {
        if (FindProgram("Xvfb").empty())
            SLIDORA_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(server_.Start(kWidth, kHeight)) << "Xvfb did not start";
        display_ = server_.Display();
    }

    // The screen's pixel at (x, y) as 0xRRGGBB, from a screenshot of the root window.
    std::optional<std::uint32_t> ScreenPixel(int x, int y) {
        const std::string rgb = Capture("import -window root -depth 8 rgb:-", display_);
        if (rgb.size() != static_cast<size_t>(kWidth * kHeight * 3))
            return std::nullopt;
        const auto* p = reinterpret_cast<const unsigned char*>(rgb.data()) + (y * kWidth + x) * 3;
        return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    }

    // The window shows its surface once the X server has mapped it, which may be a moment after
    // the program painted it: waits for the pixel to take the colour.
    bool ShowsColor(int x, int y, std::uint32_t color) {
        const auto end = Clock::now() + kPatience;
        do {
            if (ScreenPixel(x, y) == color)
                return true;
            usleep(20000);
        } while (Clock::now() < end);
        return false;
    }

    std::string Smoke() const { return SLIDORA_WINDOW_SMOKE; }

    PrivateXServer server_;
    std::string display_;
};

// A parent window of another X client, like the window that hosts a preview.
class ForeignParent {
public:
    ForeignParent(const std::string& display, int x, int y, int width, int height) {
        connection_ = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(connection_))
            return;
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        id_ = xcb_generate_id(connection_);
        const uint32_t background = screen->black_pixel;
        xcb_create_window(
            connection_, XCB_COPY_FROM_PARENT, id_, screen->root, static_cast<int16_t>(x),
            static_cast<int16_t>(y), static_cast<uint16_t>(width), static_cast<uint16_t>(height), 0,
            XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, &background);
        xcb_map_window(connection_, id_);
        Sync();
    }
    ~ForeignParent() { xcb_disconnect(connection_); }
    void Destroy() {
        xcb_destroy_window(connection_, id_);
        Sync();
    }
    void TakeFocus() {
        xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_POINTER_ROOT, id_, XCB_CURRENT_TIME);
        Sync();
    }
    uint32_t Id() const { return id_; }

private:
    // Waits until the server has handled every request sent so far.
    void Sync() {
        free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

    xcb_connection_t* connection_ = nullptr;
    uint32_t id_ = 0;
};

TEST_F(XvfbTest, PopupCoversTheScreenFollowsActivationAndExposureAndClosesOnAKey) {
    Process smoke({Smoke(), "popup", "3080C0"}, display_);
    ASSERT_TRUE(smoke.WaitForLine("painted"));
    // Where the pointer rests when the window appears (Xvfb starts it mid-screen).
    const auto first = smoke.WaitForLine("mousemove");
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, "mousemove 160 120");
    for (auto [x, y] : {std::pair{2, 2}, {160, 120}, {317, 237}}) {
        EXPECT_TRUE(ShowsColor(x, y, 0x3080C0u)) << x << "," << y;
    }
    if (FindProgram("xdotool").empty())
        SLIDORA_SKIP() << "xdotool is not installed";
    Capture("xdotool key a", display_);
    EXPECT_EQ(smoke.WaitForLine("keydown"), "keydown 65");
    EXPECT_TRUE(smoke.WaitForLine("destroyed"));
    EXPECT_EQ(smoke.WaitForExit(), 0);
}

// A window that never left the screen is painted once: not again for the exposures the X server
// and Qt repeat, nor when a window of another client over it goes away, where its own pixels come
// back.
TEST_F(XvfbTest, PopupIsPaintedOnceAndShowsItsPixelsAgainWhenUncovered) {
    Process smoke({Smoke(), "popup", "3080C0"}, display_);
    ASSERT_TRUE(smoke.WaitForLine("painted"));
    EXPECT_TRUE(ShowsColor(160, 120, 0x3080C0u));
    {
        ForeignParent cover(display_, 100, 80, 120, 80);  // black, above the pop-up
        EXPECT_TRUE(ShowsColor(160, 120, 0x000000u));
        cover.Destroy();
    }
    EXPECT_TRUE(ShowsColor(160, 120, 0x3080C0u));
    EXPECT_EQ(smoke.WaitForLine("painted", std::chrono::milliseconds(500)), std::nullopt);
}

TEST_F(XvfbTest, PreviewChildFillsItsParentAndEndsWithIt) {
    ForeignParent parent(display_, 40, 30, 200, 150);
    ASSERT_NE(parent.Id(), 0u);
    Process smoke({Smoke(), "child", std::to_string(parent.Id()), "20A040"}, display_);
    EXPECT_EQ(smoke.WaitForLine("parent"), "parent 200x150");
    ASSERT_TRUE(smoke.WaitForLine("painted"));
    EXPECT_TRUE(ShowsColor(40, 30, 0x20A040u));
    EXPECT_TRUE(ShowsColor(239, 179, 0x20A040u));
    EXPECT_NE(ScreenPixel(20, 20), 0x20A040u);  // outside the parent
    parent.Destroy();
    EXPECT_TRUE(smoke.WaitForLine("destroyed"));
    EXPECT_EQ(smoke.WaitForExit(), 0);
}

TEST_F(XvfbTest, HandleThatNamesNoWindowEndsAtOnceWithAnError) {
    Process smoke({Smoke(), "child", "12345", "FFFFFF"}, display_);
    EXPECT_EQ(smoke.WaitForLine("parent"), "parent 0x0");
    EXPECT_EQ(smoke.WaitForExit(), 3);
    EXPECT_EQ(smoke.lines.size(), 1u);
}

}  // namespace
