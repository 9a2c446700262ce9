// x_parent_window X Y WIDTH HEIGHT [DEPTH [input]]: opens a plain X11 window at (X, Y) of WIDTH x
// HEIGHT, the kind of window a screen-saver front end hands to a preview, prints its id in decimal
// on one line and keeps it until the program is ended (the X server then destroys it with its
// children). DEPTH 32 makes it a window of a 32-bit (ARGB) visual, as compositing programs use; 0
// or none, the screen's own visual. With "input" it also takes its window's button and key
// presses, as a settings program takes clicks on its preview pane, and prints "button N" or "key N"
// (the button, the key code) for each that reaches it.
//
// It owns its window as a settings program owns its preview pane: it paints the whole window at
// every exposure, and again, cleared first, at each SIGUSR1, after which it prints "repainted"
// once the server has done it.
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Magenta, a colour no test picture uses, so that any part left unpainted shows; opaque in an
// ARGB visual.
constexpr std::uint32_t kMagenta = 0xFFFF00FF;

struct Visual {
    std::uint8_t depth = 0;
    xcb_visualid_t id = 0;
};

// A true-colour visual of the depth; the screen's own for its depth; none when there is none.
Visual FindVisual(xcb_screen_t* screen, int depth) {
    if (depth == 0 || depth == screen->root_depth)
        return Visual{screen->root_depth, screen->root_visual};
    for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d)) {
        if (d.data->depth != depth)
            continue;
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
            if (v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR)
                return Visual{d.data->depth, v.data->visual_id};
        }
    }
    return Visual{};
}

// Waits until the server has handled every request sent so far.
void Sync(xcb_connection_t* connection) {
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

void Paint(xcb_connection_t* connection, xcb_window_t window, xcb_gcontext_t gc, bool clear) {
    if (clear)
        xcb_clear_area(connection, 0, window, 0, 0, 0, 0);
    const xcb_rectangle_t all{0, 0, 0xFFFF, 0xFFFF};
    xcb_poly_fill_rectangle(connection, window, gc, 1, &all);
    xcb_flush(connection);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5 || argc > 7 || (argc == 7 && std::strcmp(argv[6], "input") != 0)) {
        std::fprintf(stderr, "usage: x_parent_window X Y WIDTH HEIGHT [DEPTH [input]]\n");
        return 2;
    }
    const bool input = argc == 7;
    const int x = std::atoi(argv[1]);
    const int y = std::atoi(argv[2]);
    const int width = std::atoi(argv[3]);
    const int height = std::atoi(argv[4]);
    const int depth = argc >= 6 ? std::atoi(argv[5]) : 0;
    sigset_t repaint;
    sigemptyset(&repaint);
    sigaddset(&repaint, SIGUSR1);
    sigprocmask(SIG_BLOCK, &repaint, nullptr);
    const int signals = signalfd(-1, &repaint, SFD_CLOEXEC);
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (signals < 0 || xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "x_parent_window: cannot reach the X server\n");
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const Visual visual = FindVisual(screen, depth);
    if (!visual.id) {
        std::fprintf(stderr, "x_parent_window: the screen has no %d-bit visual\n", depth);
        return 1;
    }
    // A visual other than the root's needs a colormap and a border of its own.
    const xcb_colormap_t colormap = xcb_generate_id(connection);
    xcb_create_colormap(connection, XCB_COLORMAP_ALLOC_NONE, colormap, screen->root, visual.id);
    const xcb_window_t window = xcb_generate_id(connection);
    const std::uint32_t events =
        XCB_EVENT_MASK_EXPOSURE |
        (input ? XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_KEY_PRESS : 0u);
    const std::uint32_t values[] = {kMagenta, 0, events, colormap};
    xcb_create_window(connection, visual.depth, window, screen->root, static_cast<int16_t>(x),
                      static_cast<int16_t>(y), static_cast<uint16_t>(width),
                      static_cast<uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, visual.id,
                      XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_EVENT_MASK | XCB_CW_COLORMAP,
                      values);
    const xcb_gcontext_t gc = xcb_generate_id(connection);
    xcb_create_gc(connection, gc, window, XCB_GC_FOREGROUND, &kMagenta);
    xcb_map_window(connection, window);
    Sync(connection);  // the window is on screen
    std::printf("%u\n", window);
    std::fflush(stdout);
    pollfd ready[] = {{xcb_get_file_descriptor(connection), POLLIN, 0}, {signals, POLLIN, 0}};
    while (!xcb_connection_has_error(connection)) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const int type = event->response_type & 0x7F;
            if (type == XCB_EXPOSE)
                Paint(connection, window, gc, false);
            if (type == XCB_BUTTON_PRESS || type == XCB_KEY_PRESS) {
                // The detail is the button or the key code in both events.
                const auto* press = reinterpret_cast<xcb_button_press_event_t*>(event);
                std::printf("%s %u\n", type == XCB_BUTTON_PRESS ? "button" : "key", press->detail);
                std::fflush(stdout);
            }
            std::free(event);
        }
        if (poll(ready, 2, -1) < 0)
            continue;
        if (ready[1].revents & POLLIN) {
            signalfd_siginfo info;
            if (read(signals, &info, sizeof info) == sizeof info) {
                Paint(connection, window, gc, true);
                Sync(connection);
                std::printf("repainted\n");
                std::fflush(stdout);
            }
        }
    }
    xcb_disconnect(connection);
    return 0;
}
