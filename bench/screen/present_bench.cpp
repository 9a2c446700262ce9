// One full-screen frame (1920 x 1080) put into a window through X11SurfacePresenter, until the
// server has it: through shared memory on a private Xvfb with MIT-SHM, against put-image on one
// started without it. Wall-clock time, since the server does most of the work; the ratio is
// shared / put-image.
#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "platform/qt/qt_x11.h"
#include "support/child_process.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// A private Xvfb of the frame's size with a window that covers it and the window's presenter.
class Screen {
public:
    explicit Screen(const std::vector<std::string>& xvfbOptions) {
        if (!server_.Start(kWidth, kHeight, xvfbOptions))
            return;
        connection_ = xcb_connect(server_.Display().c_str(), nullptr);
        if (xcb_connection_has_error(connection_))
            return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        const xcb_window_t window = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, kWidth,
                          kHeight, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0,
                          nullptr);
        xcb_map_window(connection_, window);
        if (const auto geometry = X11PresentableWindow(connection_, window))
            presenter_ =
                std::make_unique<X11SurfacePresenter>(connection_, window, geometry->depth);
    }
    ~Screen() {
        presenter_.reset();
        if (connection_)
            xcb_disconnect(connection_);
    }

    X11SurfacePresenter* Presenter() { return presenter_.get(); }

    // Waits until the server has handled every request sent so far.
    void Sync() {
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

private:
    PrivateXServer server_;
    xcb_connection_t* connection_ = nullptr;
    std::unique_ptr<X11SurfacePresenter> presenter_;
};

const Surface& Frame() {
    static const Surface frame = [] {
        Surface surface;
        surface.Resize(kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                surface.Row(y)[x] = 0xFF000000u | static_cast<std::uint32_t>(x * 7 + y * 3);
        }
        return surface;
    }();
    return frame;
}

void Present(benchmark::State& state, Screen& screen, bool sharedMemory) {
    X11SurfacePresenter* presenter = screen.Presenter();
    if (!presenter) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    const RECT whole{0, 0, kWidth, kHeight};
    presenter->Put(Frame(), whole, kWidth, kHeight);  // the segment is made at the first frame
    if (presenter->UsesSharedMemory() != sharedMemory) {
        state.SkipWithError("the presenter took the other path");
        return;
    }
    for (auto _ : state) {
        presenter->Put(Frame(), whole, kWidth, kHeight);
        screen.Sync();
    }
}

void BM_PresentShared(benchmark::State& state) {
    static Screen screen({});
    Present(state, screen, true);
}
BENCHMARK(BM_PresentShared)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PresentPutImage(benchmark::State& state) {
    static Screen screen({"-extension", "MIT-SHM"});
    Present(state, screen, false);
}
BENCHMARK(BM_PresentPutImage)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    InitializeMeasuringFor(argc, argv, 3.0);
    return RunAndPrintRatios({{"BM_PresentShared/real_time", "BM_PresentPutImage/real_time"}},
                             true);
}
