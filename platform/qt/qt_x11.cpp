#include "platform/qt/qt_x11.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#include <memory>

#include "platform/window/display.h"

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

}  // namespace

xcb_connection_t* QtX11Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

std::uint32_t X11RootWindow() {
    xcb_connection_t* connection = QtX11Connection();
    if (!connection)
        return 0;
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    return screens.rem ? screens.data->root : 0;
}

bool X11ServerAnswers() {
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
    if (!reply)
        return false;
    *width = reply->width;
    *height = reply->height;
    return true;
}

bool X11DestroyWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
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
    gone_.insert(destroyed->window);
    const HWND window = it->second;
    watched_.erase(it);
    DisplayWindowGone(window);
    return false;
}
