// The X server behind Qt's xcb platform: checks on foreign windows, and the watch for our windows
// being destroyed from outside (the X server destroys a child window with its parent, and Qt
// does not report it).
#pragma once

#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "platform/gdi/surface.h"
#include "platform/qt/qt_x11_shm.h"
#include "platform/window/messages.h"

// The connection of Qt's xcb platform; null on any other platform (offscreen, ...).
struct xcb_connection_t;
xcb_connection_t* QtX11Connection();

// The root window of the connection's first screen; 0 without a connection.
std::uint32_t X11RootWindow();

// True when an X server can be reached for Qt's xcb platform (DISPLAY set and answering).
bool X11ServerAnswers();

// A foreign window's existence and size, asked of the X server.
bool X11WindowExists(std::uint32_t id);
bool X11WindowSize(std::uint32_t id, int* width, int* height);

// What a surface needs to know of an X window to be put into it.
struct X11WindowGeometry {
    std::uint8_t depth = 0;
    int width = 0;
    int height = 0;
    std::uint32_t root = 0;
};
// Nothing when the window does not exist or its pixel format is not one of 32-bit pixels (depth
// 24 or 32), the formats of every true-colour X server in use.
std::optional<X11WindowGeometry> X11PresentableWindow(xcb_connection_t* connection,
                                                      std::uint32_t window);

// Puts parts of a surface into an X window: through memory shared with the server (MIT-SHM) when
// the server has it and can attach our segment, otherwise in put-image requests straight from the
// surface's memory. Either way no image of the window is kept by Qt in between.
class X11SurfacePresenter {
public:
    // `depth` is the window's, one that X11PresentableWindow accepts.
    X11SurfacePresenter(xcb_connection_t* connection, std::uint32_t window, std::uint8_t depth);
    ~X11SurfacePresenter();
    X11SurfacePresenter(const X11SurfacePresenter&) = delete;
    X11SurfacePresenter& operator=(const X11SurfacePresenter&) = delete;

    // Puts the part `area` of the surface at the same place of the window, clipped to both.
    void Put(const Surface& surface, const RECT& area, int windowWidth, int windowHeight);

    // True when the last Put that had pixels to put went through shared memory.
    bool UsesSharedMemory() const { return shared_ != nullptr; }

private:
    // False when the server has no segment of ours to take the pixels.
    bool PutShared(const Surface& surface, int left, int top, int width, int height,
                   int windowWidth, int windowHeight);
    void PutImage(const Surface& surface, int left, int top, int width, int height);

    xcb_connection_t* connection_;
    std::uint32_t window_;
    std::uint8_t depth_;
    std::uint32_t gc_;
    bool swap_;  // the server wants its pixels' bytes the other way round (MSB first)
    std::unique_ptr<X11SharedSegment> shared_;
    bool sharedRefused_ = false;
};

// Watches the X events for the DestroyNotify of our windows and reports it (DisplayWindowGone).
// The errors that Qt's own clean-up of such a window then raises are swallowed.
class X11DestroyWatch : public QAbstractNativeEventFilter {
public:
    void Watch(std::uint32_t id, HWND window) { watched_[id] = window; }
    void Forget(std::uint32_t id) { watched_.erase(id); }
    bool IsGone(std::uint32_t id) const { return gone_.count(id) != 0; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::map<std::uint32_t, HWND> watched_;
    std::set<std::uint32_t> gone_;
};
