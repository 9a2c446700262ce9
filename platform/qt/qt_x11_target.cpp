#include "platform/qt/qt_x11_target.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/qt/qt_x11.h"

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// Bits per pixel of the server's images of this depth; 0 when it has none.
int BitsPerPixel(xcb_connection_t* connection, std::uint8_t depth) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it)) {
        if (it.data->depth == depth)
            return it.data->bits_per_pixel;
    }
    return 0;
}

}  // namespace

std::unique_ptr<X11TargetWindow> X11TargetWindow::Create(xcb_connection_t* connection,
                                                         std::uint32_t target,
                                                         const NativeWindowParams& params,
                                                         X11DestroyWatch* watch) {
    if (!connection || !target || !params.surface)
        return nullptr;
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, target), &error),
        &std::free);
    std::free(error);
    if (!geometry || (geometry->depth != 24 && geometry->depth != 32) ||
        BitsPerPixel(connection, geometry->depth) != 32)
        return nullptr;
    const bool intoChild = target != geometry->root;
    std::unique_ptr<X11TargetWindow> window(
        new X11TargetWindow(connection, target, intoChild, params, watch, geometry->depth));
    window->width_ = geometry->width;
    window->height_ = geometry->height;
    if (intoChild)
        window->CoverTarget();
    xcb_flush(connection);
    return window;
}

// Structure events may be selected by any number of clients at once, so following the target's
// size takes nothing from its owner. A child that selects no input leaves every key, button and
// motion event to propagate to the target, and with no cursor of its own it shows the target's.
// Without a background the server leaves the child's pixels alone until they are presented.
X11TargetWindow::X11TargetWindow(xcb_connection_t* connection, std::uint32_t target,
                                 bool intoChild, const NativeWindowParams& params,
                                 X11DestroyWatch* watch, std::uint8_t depth)
    : connection_(connection),
      target_(target),
      drawable_(intoChild ? xcb_generate_id(connection) : target),
      hwnd_(params.hwnd),
      surface_(params.surface),
      watch_(watch),
      depth_(depth) {
    const std::uint32_t targetEvents =
        XCB_EVENT_MASK_STRUCTURE_NOTIFY | (intoChild ? 0 : XCB_EVENT_MASK_EXPOSURE);
    xcb_change_window_attributes(connection_, target_, XCB_CW_EVENT_MASK, &targetEvents);
    if (intoChild) {
        const std::uint32_t values[] = {XCB_BACK_PIXMAP_NONE,
                                        XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, drawable_, target_, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                          XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK, values);
    }
    gc_ = xcb_generate_id(connection_);
    const std::uint32_t noExposures = 0;
    xcb_create_gc(connection_, gc_, drawable_, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    if (watch_)
        watch_->Watch(drawable_, hwnd_);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11TargetWindow::~X11TargetWindow() {
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    // The target's destruction took our child with it.
    const bool gone = watch_ && watch_->IsGone(drawable_);
    if (watch_)
        watch_->Forget(drawable_);
    if (!gone) {
        if (drawable_ != target_)
            xcb_destroy_window(connection_, drawable_);
        const std::uint32_t none = 0;
        xcb_change_window_attributes(connection_, target_, XCB_CW_EVENT_MASK, &none);
    }
    xcb_free_gc(connection_, gc_);
    xcb_flush(connection_);
}

void X11TargetWindow::CoverTarget() {
    const std::uint32_t size[] = {static_cast<std::uint32_t>(std::max(width_, 1)),
                                  static_cast<std::uint32_t>(std::max(height_, 1))};
    xcb_configure_window(connection_, drawable_,
                         XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
    xcb_map_window(connection_, drawable_);
}

// The surface's words are 0xAARRGGBB, which is the byte layout of a 32-bit true-colour pixel on a
// little-endian server; a request carries as many whole rows as the server takes at once.
void X11TargetWindow::Present(const RECT& area) {
    if (watch_ && watch_->IsGone(drawable_))
        return;
    const int left = std::max<int>(area.left, 0);
    const int top = std::max<int>(area.top, 0);
    const int right = std::min({static_cast<int>(area.right), surface_->width, width_});
    const int bottom = std::min({static_cast<int>(area.bottom), surface_->height, height_});
    if (left >= right || top >= bottom)
        return;
    const int width = right - left;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    const std::size_t maxBytes =
        static_cast<std::size_t>(xcb_get_maximum_request_length(connection_)) * 4 - 64;
    const int rowsPerRequest = static_cast<int>(std::max<std::size_t>(maxBytes / rowBytes, 1));
    const bool swap = xcb_get_setup(connection_)->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST;
    // Whole rows in the server's byte order go out straight from the surface; anything else is
    // gathered (and swapped) into a strip first.
    const bool direct = !swap && left == 0 && width == surface_->width;
    std::vector<std::uint32_t> strip;
    for (int y = top; y < bottom; y += rowsPerRequest) {
        const int rows = std::min(rowsPerRequest, bottom - y);
        const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(rows);
        const std::uint32_t* pixels = surface_->Row(y);
        if (!direct) {
            strip.resize(count);
            for (int r = 0; r < rows; ++r) {
                const std::uint32_t* from = surface_->Row(y + r) + left;
                std::uint32_t* to = strip.data() + static_cast<std::size_t>(r) * width;
                if (swap) {
                    std::transform(from, from + width, to,
                                   [](std::uint32_t p) { return __builtin_bswap32(p); });
                } else {
                    std::copy(from, from + width, to);
                }
            }
            pixels = strip.data();
        }
        xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable_, gc_,
                      static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(rows),
                      static_cast<std::int16_t>(left), static_cast<std::int16_t>(y), 0, depth_,
                      static_cast<std::uint32_t>(count * 4),
                      reinterpret_cast<const std::uint8_t*>(pixels));
    }
    xcb_flush(connection_);
}

bool X11TargetWindow::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7F) {
        case XCB_EXPOSE: {
            auto* expose = reinterpret_cast<xcb_expose_event_t*>(event);
            if (expose->window != drawable_)
                return false;
            Present(
                RECT{expose->x, expose->y, expose->x + expose->width, expose->y + expose->height});
            return false;
        }
        case XCB_CONFIGURE_NOTIFY: {
            auto* configure = reinterpret_cast<xcb_configure_notify_event_t*>(event);
            if (configure->window != target_ || configure->event != target_)
                return false;
            if (configure->width == width_ && configure->height == height_)
                return false;
            width_ = configure->width;
            height_ = configure->height;
            if (drawable_ != target_)
                CoverTarget();
            DisplayWindowResized(hwnd_, width_, height_);
            return false;
        }
        default:
            return false;
    }
}
