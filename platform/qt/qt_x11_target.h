// The core's window in a foreign X11 window that another program hands over (a screen-saver
// daemon's window, a settings program's preview pane, the root window), through Qt's xcb
// connection but without any Qt window. It is a plain X child window that covers the foreign one
// and selects no input, so that the owner's painting never reaches our pixels while every key,
// click and motion still goes to the owner. Only the real root window, which nobody paints over,
// is drawn into straight.
#pragma once

#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <memory>

#include "platform/qt/qt_frame_pacer.h"
#include "platform/window/display.h"

class X11DestroyWatch;
class X11SurfacePresenter;
struct xcb_connection_t;

class X11TargetWindow : public NativeWindow, public QAbstractNativeEventFilter {
public:
    // Null when the target does not exist or has pixels a surface cannot be put into
    // (X11PresentableWindow).
    static std::unique_ptr<X11TargetWindow> Create(xcb_connection_t* connection,
                                                   std::uint32_t target,
                                                   const NativeWindowParams& params,
                                                   X11DestroyWatch* watch);
    ~X11TargetWindow() override;

    void Present(const RECT& area) override;
    // The target's pointer is its owner's business.
    void SetCursor(const CursorObject*) override {}
    void RequestFrame() override { pacer_.Request(); }

    // Exposure: shown again from the surface; the target's new size: taken by the child and
    // reported to the core.
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    X11TargetWindow(xcb_connection_t* connection, std::uint32_t target, bool intoChild,
                    const NativeWindowParams& params, X11DestroyWatch* watch, std::uint8_t depth);
    // Gives our child the target's size (as last reported) and shows it.
    void CoverTarget();

    xcb_connection_t* connection_;
    std::uint32_t target_;
    std::uint32_t drawable_;  // our child window, or the target itself
    HWND hwnd_;
    const Surface* surface_;
    X11DestroyWatch* watch_;
    std::unique_ptr<X11SurfacePresenter> presenter_;
    int width_ = 0;  // the target's size as last reported
    int height_ = 0;
    QtFramePacer pacer_;
};
