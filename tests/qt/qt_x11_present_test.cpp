// A surface put into a window on a real X server (a private Xvfb) comes back from the server as
// it was: through shared memory on a server with MIT-SHM, through put-image on one started
// without it. Skipped when Xvfb is not installed.
#include <gtest/gtest.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/qt/qt_x11.h"
#include "support/child_process.h"
#include "support/skip.h"

namespace {

// Each channel of a pixel says something else: red its column, green its row, blue the pattern,
// so that a swapped byte order, a row or column out of place or a frame of another pattern shows.
void FillPattern(Surface& surface, int width, int height, int pattern) {
    surface.Resize(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto blue = static_cast<std::uint32_t>(pattern * 40 + x + y) & 0xFF;
            surface.Row(y)[x] = 0xFF000000u | (static_cast<std::uint32_t>(x) << 16) |
                                (static_cast<std::uint32_t>(y) << 8) | blue;
        }
    }
}

// The pixels the window should show, as 0xRRGGBB rows.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    // A black window's.
    static Picture Black(int w, int h) {
        return Picture{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h)};
    }
    std::uint32_t& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    // What a put of `area` of the surface does to the window.
    void Put(const Surface& surface, const RECT& area) {
        for (int y = std::max<int>(area.top, 0);
             y < std::min<int>({area.bottom, surface.height, height}); ++y) {
            for (int x = std::max<int>(area.left, 0);
                 x < std::min<int>({area.right, surface.width, width}); ++x)
                At(x, y) = surface.Row(y)[x] & 0xFFFFFFu;
        }
    }
};

// Where two pictures first differ, or "" when they are alike.
std::string FirstDifference(const Picture& expected, const Picture& seen) {
    if (seen.width != expected.width || seen.height != expected.height)
        return "the window could not be read";
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * expected.width + x;
            if (seen.pixels[i] != expected.pixels[i]) {
                char text[96];
                std::snprintf(text, sizeof text, "at %d,%d: %06X, expected %06X", x, y,
                              seen.pixels[i], expected.pixels[i]);
                return text;
            }
        }
    }
    return "";
}

// The segments of shared memory this process made that still exist, and how many of those are
// marked for removal.
struct OwnSegments {
    int existing = 0;
    int removing = 0;
};
OwnSegments CountOwnSegments() {
    OwnSegments count;
    std::FILE* list = std::fopen("/proc/sysvipc/shm", "r");
    if (!list)
        return count;
    char line[512];
    std::fgets(line, sizeof line, list);  // the heading
    while (std::fgets(line, sizeof line, list)) {
        long key = 0, id = 0, size = 0;
        unsigned perms = 0;
        int creator = 0;
        if (std::sscanf(line, "%ld %ld %o %ld %d", &key, &id, &perms, &size, &creator) == 5 &&
            creator == getpid()) {
            ++count.existing;
            if (perms & 01000)  // SHM_DEST
                ++count.removing;
        }
    }
    std::fclose(list);
    return count;
}

struct ServerKind {
    const char* name;
    std::vector<std::string> xvfbOptions;
    const char* host;   // "" for the local socket
    bool sharedMemory;  // the path the presenter should take
};
void PrintTo(const ServerKind& kind, std::ostream* out) {
    *out << kind.name;
}

class X11PresentTest : public ::testing::TestWithParam<ServerKind> {
protected:
    void SetUp() override {
        if (FindProgram("Xvfb").empty())
            SLIDORA_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(server_.Start(320, 240, GetParam().xvfbOptions)) << "Xvfb did not start";
        connection_ = xcb_connect((GetParam().host + server_.Display()).c_str(), nullptr);
        ASSERT_EQ(xcb_connection_has_error(connection_), 0);
        screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    }
    void TearDown() override {
        presenter_.reset();
        if (connection_)
            xcb_disconnect(connection_);
    }

    // A window of that size mapped at the top left corner of the screen, and its presenter.
    void MakeWindow(int width, int height) {
        window_ = xcb_generate_id(connection_);
        const std::uint32_t black = screen_->black_pixel;
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen_->root, 0, 0,
                          static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual, XCB_CW_BACK_PIXEL,
                          &black);
        xcb_map_window(connection_, window_);
        shown_ = Picture::Black(width, height);
        const auto geometry = X11PresentableWindow(connection_, window_);
        ASSERT_TRUE(geometry);
        presenter_ = std::make_unique<X11SurfacePresenter>(connection_, window_, geometry->depth);
    }
    void ResizeWindow(int width, int height) {
        const std::uint32_t size[] = {static_cast<std::uint32_t>(width),
                                      static_cast<std::uint32_t>(height)};
        xcb_configure_window(connection_, window_,
                             XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
        shown_ = Picture::Black(width, height);  // a resize keeps nothing of the window's pixels
    }

    // Puts through the presenter and notes what the window should show.
    void Put(const Surface& surface, const RECT& area) {
        presenter_->Put(surface, area, shown_.width, shown_.height);
        shown_.Put(surface, area);
    }

    // The window's pixels as the server has them, as 0xRRGGBB.
    Picture Read() {
        Picture seen;
        auto* reply =
            xcb_get_image_reply(connection_,
                                xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, 0, 0,
                                              static_cast<std::uint16_t>(shown_.width),
                                              static_cast<std::uint16_t>(shown_.height), ~0u),
                                nullptr);
        if (!reply)
            return seen;
        const std::size_t count = static_cast<std::size_t>(shown_.width) * shown_.height;
        if (static_cast<std::size_t>(xcb_get_image_data_length(reply)) == count * 4) {
            const bool msbFirst =
                xcb_get_setup(connection_)->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
            const std::uint8_t* data = xcb_get_image_data(reply);
            seen = Picture{shown_.width, shown_.height, std::vector<std::uint32_t>(count)};
            for (std::size_t i = 0; i < count; ++i) {
                const std::uint8_t* p = data + i * 4;
                seen.pixels[i] = msbFirst ? (p[1] << 16) | (p[2] << 8) | p[3]
                                          : (p[2] << 16) | (p[1] << 8) | p[0];
            }
        }
        std::free(reply);
        return seen;
    }

    PrivateXServer server_;
    xcb_connection_t* connection_ = nullptr;
    xcb_screen_t* screen_ = nullptr;
    xcb_window_t window_ = 0;
    std::unique_ptr<X11SurfacePresenter> presenter_;
    Picture shown_;
};

// Puts one after another, each of another pattern. The surface is taller than the window, which
// cuts the bottom off.
TEST_P(X11PresentTest, WindowShowsEveryPartPutIntoIt) {
    MakeWindow(64, 48);
    const RECT areas[] = {
        {0, 0, 64, 56},      // the whole surface
        {5, 3, 37, 20},      // a part inside, neither at the left nor full width
        {0, 30, 64, 56},     // whole rows to the bottom of the window
        {61, 0, 64, 48},     // a column at the right edge
        {-8, 40, 100, 100},  // past every edge
        {10, 10, 10, 20},    // nothing
    };
    int pattern = 0;
    for (const RECT& area : areas) {
        Surface surface;
        FillPattern(surface, 64, 56, ++pattern);
        Put(surface, area);
    }
    EXPECT_EQ(FirstDifference(shown_, Read()), "");
    EXPECT_EQ(presenter_->UsesSharedMemory(), GetParam().sharedMemory);
}

// The first put makes a segment for the small window; the window and its surface then grow.
TEST_P(X11PresentTest, WindowThatGrowsShowsItsLargerSurface) {
    MakeWindow(32, 24);
    Surface surface;
    FillPattern(surface, 32, 24, 1);
    Put(surface, RECT{0, 0, 32, 24});
    EXPECT_EQ(FirstDifference(shown_, Read()), "");
    ResizeWindow(96, 72);
    FillPattern(surface, 96, 72, 2);
    Put(surface, RECT{0, 0, 96, 72});
    EXPECT_EQ(FirstDifference(shown_, Read()), "");
    EXPECT_EQ(presenter_->UsesSharedMemory(), GetParam().sharedMemory);
}

// While another client holds the server, nothing we send is read; a second frame must not be
// written over the first before the server has read it.
TEST_P(X11PresentTest, SecondFrameWaitsUntilTheServerHasReadTheFirst) {
    MakeWindow(64, 48);
    Surface surface;
    FillPattern(surface, 64, 48, 1);
    Put(surface, RECT{0, 0, 64, 48});  // the segment, when there is one, is attached by now
    Read();
    xcb_connection_t* holder = xcb_connect(server_.Display().c_str(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(holder), 0);
    xcb_grab_server(holder);
    std::free(xcb_get_input_focus_reply(holder, xcb_get_input_focus(holder), nullptr));
    std::thread release([holder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        xcb_ungrab_server(holder);
        xcb_flush(holder);
    });
    FillPattern(surface, 64, 48, 2);
    Put(surface, RECT{0, 0, 64, 48});
    FillPattern(surface, 64, 48, 3);
    Put(surface, RECT{8, 4, 40, 30});
    release.join();
    EXPECT_EQ(FirstDifference(shown_, Read()), "");
    xcb_disconnect(holder);
}

// A segment is marked for removal as soon as the server has it, so that a crash leaves none, and
// is gone once the presenter and the server are done with it.
TEST_P(X11PresentTest, PresenterLeavesNoSegmentBehind) {
    const OwnSegments before = CountOwnSegments();
    MakeWindow(32, 24);
    Surface surface;
    FillPattern(surface, 32, 24, 1);
    Put(surface, RECT{0, 0, 32, 24});
    const OwnSegments during = CountOwnSegments();
    const int made = GetParam().sharedMemory ? 1 : 0;
    EXPECT_EQ(during.existing, before.existing + made);
    EXPECT_EQ(during.removing, before.removing + made);
    presenter_.reset();
    Read();  // a round trip: the server has detached the segment
    EXPECT_EQ(CountOwnSegments().existing, before.existing);
}

INSTANTIATE_TEST_SUITE_P(
    Servers, X11PresentTest,
    ::testing::Values(ServerKind{"WithSharedMemory", {}, "", true},
                      ServerKind{"WithoutSharedMemory", {"-extension", "MIT-SHM"}, "", false},
                      // A client over TCP may be on another machine: the server refuses to
                      // attach a segment that only its owner may read.
                      ServerKind{"OverTcp", {"-listen", "tcp"}, "127.0.0.1", false}),
    [](const ::testing::TestParamInfo<ServerKind>& info) { return info.param.name; });

}  // namespace
