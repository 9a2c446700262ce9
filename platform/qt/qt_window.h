// The native windows of the Qt display: a QWindow that shows a core window's surface and turns
// its Qt events into that window's messages.
#pragma once

#include <QBackingStore>
#include <QPointer>
#include <QWindow>
#include <memory>

#include "platform/qt/qt_frame_pacer.h"
#include "platform/window/display.h"

class X11DestroyWatch;
class X11SurfacePresenter;

class SurfaceWindow : public QWindow {
public:
    SurfaceWindow(const NativeWindowParams& params, QWindow* parent);
    ~SurfaceWindow() override;

    // Copies the area of the surface to the screen; nothing while the window is not exposed (it
    // shows the whole surface when it is). On X11 the pixels go straight from the surface to the
    // window; elsewhere through Qt's backing store.
    void PresentArea(const QRect& area);
    HWND Handle() const { return hwnd_; }
    bool IsTopLevel() const { return parent() == nullptr; }

    // Every SurfaceWindow alive, in creation order.
    static const std::vector<SurfaceWindow*>& All();

protected:
    bool event(QEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void OnActiveChanged();
    void PostKey(const QKeyEvent* event, bool release);
    // WM_SETCURSOR for the client area, then the mouse message itself.
    void PostMouse(UINT message, WPARAM flags, QPoint position);
    // The straight way to the X window; null off X11 (or for a window it cannot serve).
    X11SurfacePresenter* X11Presenter();
    void PresentThroughBackingStore(const QRect& area);

    HWND hwnd_;
    const Surface* surface_;
    std::unique_ptr<X11SurfacePresenter> x11_;
    bool x11Tried_ = false;
    std::unique_ptr<QBackingStore> store_;  // made on first need
    bool exposedOnce_ = false;
    bool leftScreen_ = false;  // not exposed since the last exposure
    bool wasActive_ = false;
};

// The NativeWindow of the Qt display. Owns the SurfaceWindow and, for a child of a foreign
// window, Qt's stand-in for that parent.
class QtNativeWindow : public NativeWindow {
public:
    QtNativeWindow(std::unique_ptr<QWindow> foreignParent, std::unique_ptr<SurfaceWindow> window,
                   X11DestroyWatch* watch);
    ~QtNativeWindow() override;

    void Present(const RECT& area) override;
    void SetCursor(const CursorObject* cursor) override;
    void RequestFrame() override;
    SurfaceWindow* Window() const { return window_.data(); }

private:
    std::unique_ptr<QWindow> foreignParent_;
    // A child of one of our windows goes with its parent's QWindow, hence the guarded pointer.
    QPointer<SurfaceWindow> window_;
    X11DestroyWatch* watch_;  // null off X11
    std::uint32_t x11Id_ = 0;
    QtFramePacer pacer_;
};
