// A native window that is not ours: the core's window drawn straight into a foreign X11 window
// (a screen-saver daemon's window, the root window, a settings program's preview pane), through
// Qt's xcb connection but without any Qt window.
#pragma once

#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <memory>

#include "platform/window/display.h"

class X11DestroyWatch;
struct xcb_connection_t;

class X11TargetWindow : public NativeWindow, public QAbstractNativeEventFilter {
public:
    // Null when the target does not exist or its pixel format is not one of 32-bit pixels
    // (depth 24 or 32), the formats of every true-colour X server in use.
    static std::unique_ptr<X11TargetWindow> Create(xcb_connection_t* connection,
                                                   std::uint32_t target,
                                                   const NativeWindowParams& params,
                                                   X11DestroyWatch* watch);
    ~X11TargetWindow() override;

    void Present(const RECT& area) override;
    // The target's pointer is its owner's business.
    void SetCursor(const CursorObject*) override {}

    // Exposure: shown again from the surface; a new size: reported to the core.
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    X11TargetWindow(xcb_connection_t* connection, std::uint32_t target, HWND hwnd,
                    const Surface* surface, X11DestroyWatch* watch, std::uint8_t depth);

    xcb_connection_t* connection_;
    std::uint32_t target_;
    HWND hwnd_;
    const Surface* surface_;
    X11DestroyWatch* watch_;
    std::uint8_t depth_;
    std::uint32_t gc_ = 0;
    int width_ = 0;  // the target's size as last reported
    int height_ = 0;
};
