/*
 * Puts the core's windows on screen as raster QWindows: SurfaceWindow shows pixels from the core's
 * surface and turns Qt's input, close, exposure and activation events into posted window messages,
 * while QtNativeWindow owns one SurfaceWindow with its frame pacer and, when given one, an X11
 * destroy watch. Presenting uses a direct X11 path when the first probe finds the window
 * presentable, and a Qt backing store otherwise. A process-wide list holds every live
 * SurfaceWindow, added on construction and removed on destruction.
 */
#include "platform/qt/qt_window.h"

#include <QCursor>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>

#include "platform/qt/qt_cursor.h"
#include "platform/qt/qt_input.h"
#include "platform/qt/qt_x11.h"
#include "platform/window/message_queue.h"

namespace {

// A function-local static, so the list exists before the first window is made, whatever the order
// of static initialisation.
std::vector<SurfaceWindow*>& Windows() {
    static std::vector<SurfaceWindow*> windows;
    return windows;
}

QRect ToQRect(const RECT& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// Wraps the surface's pixels without copying; the image must not outlive the surface.
QImage SurfaceImage(const Surface& surface) {
    return QImage(reinterpret_cast<const uchar*>(surface.pixels.data()), surface.width,
                  surface.height, surface.width * 4, QImage::Format_RGB32);
}

Qt::WindowFlags FlagsFor(const NativeWindowParams& params, bool child) {
    // A child gets no window flags of its own, so popup and topmost apply only to top-level
    // windows.
    if (child)
        return Qt::Widget;
    Qt::WindowFlags flags = Qt::Window;
    if (params.popup)
        flags |= Qt::FramelessWindowHint;
    if (params.topmost)
        flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

}  // namespace

SurfaceWindow::SurfaceWindow(const NativeWindowParams& params, QWindow* parent)
    : QWindow(parent), hwnd_(params.hwnd), surface_(params.surface) {
    setSurfaceType(QSurface::RasterSurface);
    setFlags(FlagsFor(params, parent != nullptr));
    const QRect rect = ToQRect(params.rect);
    // Width and height are raised to at least 1: a 0 by 0 rect gives a 1 by 1 window.
    setGeometry(rect.x(), rect.y(), std::max(rect.width(), 1), std::max(rect.height(), 1));
    if (params.cursor)
        setCursor(QtCursorFrom(params.cursor));
    connect(this, &QWindow::activeChanged, this, [this] { OnActiveChanged(); });
    Windows().push_back(this);
}

SurfaceWindow::~SurfaceWindow() {
    std::erase(Windows(), this);
}

const std::vector<SurfaceWindow*>& SurfaceWindow::All() {
    return Windows();
}

void SurfaceWindow::PresentArea(const QRect& area) {
    // Nothing is drawn while the window is hidden or has no surface; the surface keeps the pixels
    // for the next exposure.
    if (!isExposed() || !surface_)
        return;
    // Clipped to the surface, not the window: an area of 800 by 600 on a 640 by 480 surface
    // presents 640 by 480.
    const QRect clipped = area.intersected(QRect(0, 0, surface_->width, surface_->height));
    if (clipped.isEmpty())
        return;
    if (X11SurfacePresenter* x11 = X11Presenter()) {
        // RECT edges lie one past the last pixel, hence right() + 1 and bottom() + 1.
        x11->Put(*surface_,
                 RECT{clipped.left(), clipped.top(), clipped.right() + 1, clipped.bottom() + 1},
                 width(), height());
        return;
    }
    PresentThroughBackingStore(clipped);
}

X11SurfacePresenter* SurfaceWindow::X11Presenter() {
    // Only the first call probes the X server; when it finds no presentable window, later calls
    // return null at once and the backing store serves for the window's life.
    if (!x11Tried_) {
        x11Tried_ = true;
        xcb_connection_t* connection = QtX11Connection();
        const auto window = static_cast<std::uint32_t>(winId());
        if (const auto geometry = X11PresentableWindow(connection, window))
            x11_ = std::make_unique<X11SurfacePresenter>(connection, window, geometry->depth);
    }
    return x11_.get();
}

void SurfaceWindow::PresentThroughBackingStore(const QRect& area) {
    // The store is made on first use and is resized to the window before each paint.
    if (!store_)
        store_ = std::make_unique<QBackingStore>(this);
    if (store_->size() != size())
        store_->resize(size());
    store_->beginPaint(area);
    {
        QPainter painter(store_->paintDevice());
        // Source composition copies the surface's pixels as they are instead of blending them with
        // what the store held.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(area.topLeft(), SurfaceImage(*surface_), area);
    }
    store_->endPaint();
    store_->flush(area);
}

bool SurfaceWindow::event(QEvent* event) {
    // The window manager's close request is the system command; closing is the program's call.
    if (event->type() == QEvent::Close) {
        // Ignoring the event keeps Qt from closing the window; the core gets SC_CLOSE with the
        // pointer's screen position and decides itself.
        event->ignore();
        const QPoint pointer = QCursor::pos();
        PostMessage(hwnd_, WM_SYSCOMMAND, SC_CLOSE, MAKELPARAM(pointer.x(), pointer.y()));
        return true;
    }
    return QWindow::event(event);
}

// The surface keeps the window's pixels, so an exposed window is shown from it at once. The
// first exposure is the window appearing, which its creation already asked to paint; the program
// is asked to paint again only when the window comes back after having left the screen (hidden,
// unmapped), not for the repeated exposures the X server and Qt send for a window that never left
// it: a repaint moves a picture placed at random. When the window appears under the pointer, the
// program learns where the pointer is, as if it had moved there.
void SurfaceWindow::exposeEvent(QExposeEvent*) {
    if (!isExposed()) {
        // Leaving the screen counts only after a first exposure, so a window hidden before it ever
        // appeared is not asked to repaint later.
        leftScreen_ = exposedOnce_;
        return;
    }
    PresentArea(QRect(QPoint(0, 0), size()));
    if (exposedOnce_) {
        if (leftScreen_)
            DisplayWindowExposed(hwnd_);
        leftScreen_ = false;
        return;
    }
    exposedOnce_ = true;
    // Example: a 200 by 100 window appearing with the pointer at local (50, 40) posts WM_MOUSEMOVE
    // at (50, 40) with the buttons and modifiers held; a pointer outside the window posts nothing.
    const QPoint pointer = mapFromGlobal(QCursor::pos());
    if (QRect(QPoint(0, 0), size()).contains(pointer)) {
        PostMouse(
            WM_MOUSEMOVE,
            MouseFlagsFromQt(QGuiApplication::mouseButtons(), QGuiApplication::keyboardModifiers()),
            pointer);
    }
}

void SurfaceWindow::keyPressEvent(QKeyEvent* event) {
    PostKey(event, false);
}
void SurfaceWindow::keyReleaseEvent(QKeyEvent* event) {
    PostKey(event, true);
}

void SurfaceWindow::PostKey(const QKeyEvent* event, bool release) {
    const KeyMessage key = KeyMessageFromQt(
        event->key(), event->modifiers(), event->nativeScanCode(), event->isAutoRepeat(), release);
    PostMessage(hwnd_, key.message, key.wParam, key.lParam);
}

void SurfaceWindow::mousePressEvent(QMouseEvent* event) {
    UINT message = 0;
    switch (event->button()) {
        case Qt::LeftButton:
            message = WM_LBUTTONDOWN;
            break;
        case Qt::MiddleButton:
            message = WM_MBUTTONDOWN;
            break;
        case Qt::RightButton:
            message = WM_RBUTTONDOWN;
            break;
        default:
            return;  // other buttons and the wheel mean nothing here
    }
    PostMouse(message, MouseFlagsFromQt(event->buttons(), event->modifiers()),
              event->position().toPoint());
}

void SurfaceWindow::mouseReleaseEvent(QMouseEvent* event) {
    UINT message = 0;
    switch (event->button()) {
        case Qt::LeftButton:
            message = WM_LBUTTONUP;
            break;
        case Qt::MiddleButton:
            message = WM_MBUTTONUP;
            break;
        case Qt::RightButton:
            message = WM_RBUTTONUP;
            break;
        default:
            return;
    }
    PostMouse(message, MouseFlagsFromQt(event->buttons(), event->modifiers()),
              event->position().toPoint());
}

void SurfaceWindow::mouseMoveEvent(QMouseEvent* event) {
    PostMouse(WM_MOUSEMOVE, MouseFlagsFromQt(event->buttons(), event->modifiers()),
              event->position().toPoint());
}

void SurfaceWindow::PostMouse(UINT message, WPARAM flags, QPoint position) {
    // Each mouse message is preceded by WM_SETCURSOR carrying HTCLIENT and the mouse message in
    // lParam, in the order Win32 sends them, so the cursor is settled before the mouse message is
    // handled.
    PostMessage(hwnd_, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd_),
                MAKELPARAM(HTCLIENT, static_cast<int>(message)));
    PostMessage(hwnd_, message, flags, MAKELPARAM(position.x(), position.y()));
}

// Only top-level windows are activated; a child (a preview inside another program's window)
// never gets activation messages, whatever happens to the focus.
void SurfaceWindow::OnActiveChanged() {
    const bool active = isActive();
    // wasActive_ keeps repeated activeChanged signals without a real change from posting the same
    // messages twice.
    if (!IsTopLevel() || active == wasActive_)
        return;
    wasActive_ = active;
    // WM_NCACTIVATE is posted before WM_ACTIVATE for both activation and deactivation.
    PostMessage(hwnd_, WM_NCACTIVATE, active ? TRUE : FALSE, 0);
    PostMessage(hwnd_, WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, 0);
}

QtNativeWindow::QtNativeWindow(std::unique_ptr<QWindow> foreignParent,
                               std::unique_ptr<SurfaceWindow> window, X11DestroyWatch* watch)
    : foreignParent_(std::move(foreignParent)),
      window_(window.release()),
      watch_(watch),
      pacer_(window_->Handle()) {
    // The X11 id is read once here so that Forget later gets the same id the watch was given.
    if (watch_) {
        x11Id_ = static_cast<std::uint32_t>(window_->winId());
        watch_->Watch(x11Id_, window_->Handle());
    }
}

QtNativeWindow::~QtNativeWindow() {
    // The watch forgets the id before the window is deleted.
    if (watch_)
        watch_->Forget(x11Id_);
    delete window_.data();
}

void QtNativeWindow::Present(const RECT& area) {
    // Present, RequestFrame and SetCursor do nothing once window_ is null.
    if (window_)
        window_->PresentArea(ToQRect(area));
}

void QtNativeWindow::RequestFrame() {
    if (window_)
        pacer_.Request();
}

void QtNativeWindow::SetCursor(const CursorObject* cursor) {
    if (window_)
        window_->setCursor(QtCursorFrom(cursor));
}
