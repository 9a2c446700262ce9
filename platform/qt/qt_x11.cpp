/*
 * Talks to the X server behind Qt's xcb connection: blocking queries about windows, a presenter
 * that moves a surface's pixels into an X window, and a filter that reports our windows destroyed
 * from outside. X11PresentableWindow decides whether a window can take the surface's 32-bit words.
 * X11SurfacePresenter then clips each Put to both surface and window, tries its shared segment
 * first, falls back to put-image requests for good once an attach is refused, and flushes after
 * either. X11DestroyWatch keeps a watched map and a gone set: a DestroyNotify moves an id from one
 * to the other and reports it, and later errors naming a gone id are swallowed.
 */
#include "platform/qt/qt_x11.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/window/display.h"

namespace {

// Holds an xcb reply, which must be released with free(); a failed request leaves it null.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// Bits per pixel of the server's images of this depth; 0 when it has none.
int BitsPerPixel(xcb_connection_t* connection, std::uint8_t depth) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    // The first pixmap format of the given depth decides; a depth-24 format of 32 bits per pixel
    // is what lets a depth-24 window take the surface's 32-bit words unchanged.
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it)) {
        if (it.data->depth == depth)
            return it.data->bits_per_pixel;
    }
    return 0;
}

// Bytes of width × height 32-bit pixels; the sizes are a window's or a surface's, far below
// overflowing.
std::size_t PixelBytes(int width, int height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

// Gathers width × height pixels from (left, top) of the surface into packed rows at `to`, their
// bytes swapped when `swap`.
void CopyRows(const Surface& surface, int left, int top, int width, int height, bool swap,
              std::uint32_t* to) {
    // Source rows are fetched one by one through Row; the destination advances by exactly width
    // words per row, so the result is packed.
    for (int r = 0; r < height; ++r, to += width) {
        const std::uint32_t* from = surface.Row(top + r) + left;
        if (swap) {
            // Reversing each word's four bytes turns the little-endian 0xAARRGGBB layout into the
            // MSB-first order the server asked for.
            std::transform(from, from + width, to,
                           [](std::uint32_t p) { return __builtin_bswap32(p); });
        } else {
            std::copy(from, from + width, to);
        }
    }
}

}  // namespace

xcb_connection_t* QtX11Connection() {
    // qGuiApp is null before the application exists, and the X11 native interface is null under
    // any other platform; both give no connection.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

std::uint32_t X11RootWindow() {
    xcb_connection_t* connection = QtX11Connection();
    if (!connection)
        return 0;
    // Only the setup's first screen is taken; a setup with no screens gives 0.
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    return screens.rem ? screens.data->root : 0;
}

bool X11ServerAnswers() {
    // A connection of its own to the default display, independent of Qt's; xcb_connect gives a
    // connection in an error state rather than null when it fails, and that one must still be
    // disconnected.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

bool X11WindowExists(std::uint32_t id) {
    xcb_connection_t* connection = QtX11Connection();
    if (!connection || id == 0)
        return false;
    xcb_generic_error_t* error = nullptr;
    // The reply call blocks for the round trip; with an error pointer given, an error comes back
    // here rather than as an event, and it is freed unread because only a missing reply matters.
    Reply<xcb_get_window_attributes_reply_t> reply(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id),
                                        &error),
        &std::free);
    std::free(error);
    return reply != nullptr;
}

bool X11WindowSize(std::uint32_t id, int* width, int* height) {
    xcb_connection_t* connection = QtX11Connection();
    if (!connection || !X11WindowExists(id))
        return false;
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_geometry_reply_t> reply(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), &error), &std::free);
    std::free(error);
    // The outputs are written only on success, so on false the caller's values stay as they were.
    if (!reply)
        return false;
    *width = reply->width;
    *height = reply->height;
    return true;
}

std::optional<X11WindowGeometry> X11PresentableWindow(xcb_connection_t* connection,
                                                      std::uint32_t window) {
    if (!connection || !window)
        return std::nullopt;
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), &error),
        &std::free);
    std::free(error);
    // A depth-16 window, or a depth-24 one whose format packs pixels into 24 bits, is refused,
    // because both put paths send four bytes per pixel.
    if (!geometry || (geometry->depth != 24 && geometry->depth != 32) ||
        BitsPerPixel(connection, geometry->depth) != 32)
        return std::nullopt;
    // The root lets the caller tell a screen's root window from any other window.
    return X11WindowGeometry{geometry->depth, geometry->width, geometry->height, geometry->root};
}

// The GC is created on the window, so it suits that window's depth; with graphics exposures off,
// puts raise no GraphicsExpose or NoExpose events.
X11SurfacePresenter::X11SurfacePresenter(xcb_connection_t* connection, std::uint32_t window,
                                         std::uint8_t depth)
    : connection_(connection),
      window_(window),
      depth_(depth),
      gc_(xcb_generate_id(connection)),
      swap_(xcb_get_setup(connection)->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) {
    const std::uint32_t noExposures = 0;
    xcb_create_gc(connection_, gc_, window_, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
}

X11SurfacePresenter::~X11SurfacePresenter() {
    // Releasing the segment first sends its detach and flushes; the GC's free goes out with the
    // next flush.
    shared_.reset();
    xcb_free_gc(connection_, gc_);
}

// The surface's words are 0xAARRGGBB, which is the byte layout of a 32-bit true-colour pixel on a
// little-endian server.
void X11SurfacePresenter::Put(const Surface& surface, const RECT& area, int windowWidth,
                              int windowHeight) {
    // Negative origins clip to 0 and the far edges to the smallest of area, surface and window;
    // e.g. area {-10, 5, 900, 700} on an 800×600 surface in a 640×480 window gives a 640×475 put
    // at (0, 5).
    const int left = std::max<int>(area.left, 0);
    const int top = std::max<int>(area.top, 0);
    const int right = std::min({static_cast<int>(area.right), surface.width, windowWidth});
    const int bottom = std::min({static_cast<int>(area.bottom), surface.height, windowHeight});
    // An area wholly outside the window, or empty, sends nothing and does not flush.
    if (left >= right || top >= bottom)
        return;
    // Shared memory is tried first; PutImage covers both a refusal now and one earlier.
    if (!PutShared(surface, left, top, right - left, bottom - top, windowWidth, windowHeight))
        PutImage(surface, left, top, right - left, bottom - top);
    xcb_flush(connection_);
}

// One segment serves every put into the window: made for the largest part of the surface the
// window shows, and made again when the window or the surface grows.
bool X11SurfacePresenter::PutShared(const Surface& surface, int left, int top, int width,
                                    int height, int windowWidth, int windowHeight) {
    // After one failed attach no attach is tried again, and every later put goes by PutImage.
    if (sharedRefused_)
        return false;
    // The size is that of the visible part of the surface, not of this put, so small areas never
    // shrink the segment; e.g. a 1024×768 surface in an 800×600 window gives 1,920,000 bytes, and
    // a full put in a later 900×600 window needs 2,160,000 and attaches anew.
    if (!shared_ || shared_->Bytes() < PixelBytes(width, height)) {
        // The old segment is detached before the new one is made, so the two never exist at once.
        shared_.reset();
        shared_ = X11SharedSegment::Attach(connection_,
                                           PixelBytes(std::min(surface.width, windowWidth),
                                                      std::min(surface.height, windowHeight)));
        if (!shared_) {
            sharedRefused_ = true;
            return false;
        }
    }
    // The server may still be reading the last put from this memory; writing before its reply
    // arrives could show parts of two frames.
    shared_->WaitUntilRead();
    CopyRows(surface, left, top, width, height, swap_, shared_->Words());
    // The pixels sit packed at offset 0 of the segment and land at (left, top) of the window.
    shared_->Put(window_, gc_, depth_, width, height, left, top);
    return true;
}

// A request carries as many whole rows as the server takes at once. Whole rows in the server's
// byte order go out straight from the surface; anything else is gathered (and swapped) into a
// strip first.
void X11SurfacePresenter::PutImage(const Surface& surface, int left, int top, int width,
                                   int height) {
    const std::size_t rowBytes = PixelBytes(width, 1);
    // The maximum request length is in 4-byte units, and 64 bytes are kept back for the request's
    // own fields; e.g. 65,535 units give 262,076 bytes, so 1920-pixel rows of 7,680 bytes go 34 to
    // a request.
    const std::size_t maxBytes =
        static_cast<std::size_t>(xcb_get_maximum_request_length(connection_)) * 4 - 64;
    const int rowsPerRequest = static_cast<int>(std::max<std::size_t>(maxBytes / rowBytes, 1));
    // Only then are rows sent from the surface's memory without a copy.
    const bool direct = !swap_ && left == 0 && width == surface.width;
    std::vector<std::uint32_t> strip;
    for (int y = top; y < top + height; y += rowsPerRequest) {
        const int rows = std::min(rowsPerRequest, top + height - y);
        const std::uint32_t* pixels = surface.Row(y);
        if (!direct) {
            // One strip serves every request; resizing it for a shorter last chunk keeps its
            // allocation.
            strip.resize(PixelBytes(width, rows) / 4);
            CopyRows(surface, left, y, width, rows, swap_, strip.data());
            pixels = strip.data();
        }
        xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_,
                      static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(rows),
                      static_cast<std::int16_t>(left), static_cast<std::int16_t>(y), 0, depth_,
                      static_cast<std::uint32_t>(PixelBytes(width, rows)),
                      reinterpret_cast<const std::uint8_t*>(pixels));
    }
}

// Runs for each native event Qt receives; returning true hides the event from Qt, which happens
// only for errors naming a gone window.
bool X11DestroyWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    // The top bit marks events another client sent with SendEvent; masking it treats them like the
    // server's, and type 0 is how X delivers an error.
    const std::uint8_t type = event->response_type & 0x7F;
    if (type == 0) {  // an error
        auto* error = reinterpret_cast<xcb_generic_error_t*>(event);
        return gone_.count(error->resource_id) != 0;
    }
    if (type != XCB_DESTROY_NOTIFY)
        return false;
    auto* destroyed = reinterpret_cast<xcb_destroy_notify_event_t*>(event);
    auto it = watched_.find(destroyed->window);
    if (it == watched_.end())
        return false;
    // An id stays in gone_ for good, so errors about it are still swallowed and IsGone stays true
    // after Forget.
    gone_.insert(destroyed->window);
    const HWND window = it->second;
    // The entry goes and its window is copied out before the report, so the iterator is not used
    // after whatever DisplayWindowGone does.
    watched_.erase(it);
    DisplayWindowGone(window);
    // The DestroyNotify itself still reaches Qt.
    return false;
}
