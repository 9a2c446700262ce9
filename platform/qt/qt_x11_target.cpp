/*
 * Makes and runs an X11TargetWindow. Create checks the target with X11PresentableWindow, then
 * covers it with a child or, for a screen's root, draws into it directly, and the object joins
 * Qt's native event filters. Expose events of the drawable repaint from the surface, and
 * ConfigureNotify of the target updates the kept size, resizes the child and reports to the core.
 * Present stops once the destroy watch marks the drawable gone; the destructor leaves the filters,
 * forgets the id and, unless the server already destroyed it, destroys the child and clears the
 * target's event mask.
 */
#include "platform/qt/qt_x11_target.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <algorithm>

#include "platform/qt/qt_x11.h"

std::unique_ptr<X11TargetWindow> X11TargetWindow::Create(xcb_connection_t* connection,
                                                         std::uint32_t target,
                                                         const NativeWindowParams& params,
                                                         X11DestroyWatch* watch) {
    // Without a surface there is nothing to present, so no window is made.
    if (!params.surface)
        return nullptr;
    const std::optional<X11WindowGeometry> geometry = X11PresentableWindow(connection, target);
    if (!geometry)
        return nullptr;
    // Any target but its screen's root gets a child.
    const bool intoChild = target != geometry->root;
    std::unique_ptr<X11TargetWindow> window(
        new X11TargetWindow(connection, target, intoChild, params, watch, geometry->depth));
    // The first size comes from the geometry reply; later ones from ConfigureNotify.
    window->width_ = geometry->width;
    window->height_ = geometry->height;
    if (intoChild)
        window->CoverTarget();
    // Creation, event selection and mapping are only queued until this flush.
    xcb_flush(connection);
    return window;
}

// Structure events may be selected by any number of clients at once, so following the target's
// size takes nothing from its owner. A child that selects no input leaves every key, button and
// motion event to propagate to the target, and with no cursor of its own it shows the target's.
// Without a background the server leaves the child's pixels alone until they are presented.
X11TargetWindow::X11TargetWindow(xcb_connection_t* connection, std::uint32_t target, bool intoChild,
                                 const NativeWindowParams& params, X11DestroyWatch* watch,
                                 std::uint8_t depth)
    : connection_(connection),
      target_(target),
      drawable_(intoChild ? xcb_generate_id(connection) : target),
      hwnd_(params.hwnd),
      surface_(params.surface),
      watch_(watch),
      pacer_(params.hwnd) {
    // Exposure on the target is selected only when drawing into it; a child takes exposures
    // through its own mask.
    const std::uint32_t targetEvents =
        XCB_EVENT_MASK_STRUCTURE_NOTIFY | (intoChild ? 0 : XCB_EVENT_MASK_EXPOSURE);
    xcb_change_window_attributes(connection_, target_, XCB_CW_EVENT_MASK, &targetEvents);
    if (intoChild) {
        const std::uint32_t values[] = {XCB_BACK_PIXMAP_NONE,
                                        XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
        // Made 1×1 at the origin with the parent's depth and visual; CoverTarget sizes and maps it
        // once the target's size is known.
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, drawable_, target_, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                          XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK, values);
    }
    // The presenter creates its GC on the drawable, so the child must exist first.
    presenter_ = std::make_unique<X11SurfacePresenter>(connection_, drawable_, depth);
    // Only the drawable is watched: destroying the target destroys the child, whose DestroyNotify
    // this client receives through the child's structure mask.
    if (watch_)
        watch_->Watch(drawable_, hwnd_);
    // From here on each native event Qt receives passes through nativeEventFilter until the
    // destructor removes it.
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11TargetWindow::~X11TargetWindow() {
    // The application may be gone already, and with it the filter list.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    // The target's destruction took our child with it.
    const bool gone = watch_ && watch_->IsGone(drawable_);
    // Forget only stops the watching; the gone mark, read just before, stays.
    if (watch_)
        watch_->Forget(drawable_);
    // The presenter's detach and GC free are queued ahead of the child's destruction.
    presenter_.reset();
    // Requests for destroyed windows would only raise errors, so they are skipped.
    if (!gone) {
        if (drawable_ != target_)
            xcb_destroy_window(connection_, drawable_);
        const std::uint32_t none = 0;
        // Clears this client's selection on the target; other clients' selections stay.
        xcb_change_window_attributes(connection_, target_, XCB_CW_EVENT_MASK, &none);
    }
    xcb_flush(connection_);
}

void X11TargetWindow::CoverTarget() {
    // Zero sizes become 1, since X refuses a window of width or height 0.
    const std::uint32_t size[] = {static_cast<std::uint32_t>(std::max(width_, 1)),
                                  static_cast<std::uint32_t>(std::max(height_, 1))};
    xcb_configure_window(connection_, drawable_, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                         size);
    // Mapping a window already mapped changes nothing, so each call may map.
    xcb_map_window(connection_, drawable_);
}

void X11TargetWindow::Present(const RECT& area) {
    // Nothing is sent for a drawable the server has destroyed.
    if (watch_ && watch_->IsGone(drawable_))
        return;
    presenter_->Put(*surface_, area, width_, height_);
}

bool X11TargetWindow::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    // The SendEvent bit is masked off so forwarded events are handled like the server's.
    switch (event->response_type & 0x7F) {
        case XCB_EXPOSE: {
            auto* expose = reinterpret_cast<xcb_expose_event_t*>(event);
            // Every case returns false, so Qt still sees each event, including those for windows
            // not ours.
            if (expose->window != drawable_)
                return false;
            // The exposed rectangle is shown again from the surface; e.g. x 10, y 20, 100×50 gives
            // {10, 20, 110, 70}.
            Present(
                RECT{expose->x, expose->y, expose->x + expose->width, expose->y + expose->height});
            return false;
        }
        case XCB_CONFIGURE_NOTIFY: {
            auto* configure = reinterpret_cast<xcb_configure_notify_event_t*>(event);
            // Our child's own notices (event and window both the child) are ignored; only those
            // about the target, delivered to the target, pass.
            if (configure->window != target_ || configure->event != target_)
                return false;
            // A move or restack that keeps the size does nothing.
            if (configure->width == width_ && configure->height == height_)
                return false;
            width_ = configure->width;
            height_ = configure->height;
            // Drawing into the root leaves no child to resize.
            if (drawable_ != target_)
                CoverTarget();
            // The core learns the new size after the child has taken it.
            DisplayWindowResized(hwnd_, width_, height_);
            return false;
        }
        default:
            return false;
    }
}
