// The X server behind Qt's xcb platform: checks on foreign windows, and the watch for our windows
// being destroyed from outside (the X server destroys a child window with its parent, and Qt
// does not report it).
#pragma once

#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <map>
#include <set>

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
