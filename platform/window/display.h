// The seam between the platform core and a display backend (platform/qt/ is the one the program
// uses; tests may install their own).
//
// The core keeps every window's pixels in a Surface, queues and dispatches messages and keeps the
// timers; a display makes the native windows that show those surfaces, turns its events into
// messages for the core (with the calls at the end of this file), draws text, and waits for
// events. Everything runs on one thread: a display calls back into the core only from inside
// PumpEvents, never from another thread. The one exception is Wake, which the core calls from
// any thread.
//
// The display is made on first need by the installed factory, so a program run that never opens
// a window, draws text or asks for the screen never starts the backend (nor connects to the X
// server).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/base/win_types.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/text_drawing.h"
#include "platform/window/cursor.h"
#include "platform/window/messages.h"

// One native window that a display made for a window of the core.
class NativeWindow {
public:
    NativeWindow() = default;
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;
    // Destroys the native window (when it still exists: the parent's destruction may have taken
    // it already, see DisplayWindowGone).
    virtual ~NativeWindow() = default;

    // Shows the part `area` (client coordinates, clipped to the surface) of the window's surface.
    // A window that is not on screen yet shows its surface when it appears.
    virtual void Present(const RECT& area) = 0;
    // The pointer shape while the pointer is over this window; null shows no pointer at all.
    virtual void SetCursor(const CursorObject* cursor) = 0;
    // Asks for one DisplayFrameDue of this window when the screen is ready for its next frame
    // (at the screen's refresh rate); requests made before it comes give one.
    virtual void RequestFrame() = 0;
};

struct NativeWindowParams {
    HWND hwnd = nullptr;  // the core's handle of the window; events come back with it
    // The parent: null for a top-level window; a foreign X11 window (ForeignWindowId(parent) != 0)
    // or, when ownParent is set, a window of this program.
    HWND parent = nullptr;
    NativeWindow* ownParent = nullptr;
    // Screen coordinates for a top-level window, the parent's client coordinates for a child.
    RECT rect{};
    bool popup = false;    // no frame, no title bar
    bool topmost = false;  // above all other windows
    // Shown at once. A visible top-level window also takes the keyboard focus, and one that covers
    // the whole primary screen is shown full screen.
    bool visible = false;
    // The pixels to show. Owned by the core, the same size as rect, and it outlives the window.
    const Surface* surface = nullptr;
    // The pointer shape over the window (its class cursor); null leaves the backend's default.
    const CursorObject* cursor = nullptr;
    // The foreign parent is a window that a screen-saver daemon or a settings program hands over,
    // and rect is its whole client area. The parent's input stays its owner's: no input is
    // selected, no cursor set, no focus taken. The window covers the parent and follows its size,
    // which the display reports (DisplayWindowResized), and goes with it (DisplayWindowGone).
    bool leaveInputToParent = false;
};

class PlatformDisplay {
public:
    PlatformDisplay() = default;
    PlatformDisplay(const PlatformDisplay&) = delete;
    PlatformDisplay& operator=(const PlatformDisplay&) = delete;
    virtual ~PlatformDisplay() = default;

    // Windows. Null when the window cannot be made: the foreign parent does not exist, or the
    // backend has no windows of that kind.
    virtual std::unique_ptr<NativeWindow> CreateNativeWindow(const NativeWindowParams& params) = 0;
    // The size of a foreign window's client area; false when no such window exists.
    virtual bool GetForeignWindowSize(std::uint32_t x11Id, int* width, int* height) = 0;

    // The primary screen's size in pixels, and its logical resolution (dots per inch).
    virtual int ScreenWidth() = 0;
    virtual int ScreenHeight() = 0;
    // Every monitor of the screen together (the whole root window), in screen coordinates: those
    // whose origin is the primary screen's top-left corner, in which top-level windows are placed.
    // A display that knows of no other monitor gives the primary screen's rectangle.
    virtual RECT VirtualScreenRect() { return RECT{0, 0, ScreenWidth(), ScreenHeight()}; }
    // Each monitor's rectangle in the same coordinates, the primary's first. A display that knows
    // of no other monitor gives the primary screen's rectangle alone. When the list changes, the
    // display reports it (DisplayMonitorsChanged).
    virtual std::vector<RECT> MonitorRects() { return {RECT{0, 0, ScreenWidth(), ScreenHeight()}}; }
    virtual int LogicalDpiY() = 0;
    // The X11 id of the screen's root window; 0 when the display has none.
    virtual std::uint32_t RootWindowId() { return 0; }

    // Draws one line of text onto the surface; pixels outside the surface are never touched.
    // False when nothing could be drawn.
    virtual bool DrawText(Surface& surface, const TextRequest& request) = 0;
    // The size of the line's cell as DrawText would draw it; false when it cannot be measured.
    virtual bool MeasureText(const TextRequest& request, SIZE* size) = 0;

    // Handles the events that are waiting (input, exposure, timers), which reach the core through
    // the calls below. With wait, first blocks until at least one event arrives. Returns false
    // when waiting could never end (no event source at all).
    virtual bool PumpEvents(bool wait) = 0;
    // Makes a PumpEvents that waits (or the next one) return soon, so that the loop looks at what
    // other threads have posted. May be called from any thread, while the display exists.
    virtual void Wake() = 0;

    // Timers: after every `milliseconds` the display calls DisplayTimerElapsed(key), until
    // StopTimer(key). StartTimer with a key that runs already restarts it.
    virtual bool StartTimer(std::uint64_t key, UINT milliseconds) = 0;
    virtual void StopTimer(std::uint64_t key) = 0;
};

using DisplayFactory = std::unique_ptr<PlatformDisplay> (*)();

// The factory that makes the display on first need.
void AfxSetDisplayFactory(DisplayFactory factory);
// The display, made on first call; null when no factory is installed or it made nothing.
PlatformDisplay* AfxGetDisplay();
// The display when it has been made already, else null; never makes one.
PlatformDisplay* AfxPeekDisplay();
// Replaces the display (a test installs its own this way). The windows' native windows and the
// running timers of the old display are closed first; windows stay without a native window.
void AfxSetDisplay(std::unique_ptr<PlatformDisplay> display);
// Closes the display, if one was made: call before the program returns from main, so that the
// backend is torn down while the program still runs and not during static destruction.
inline void AfxCloseDisplay() {
    AfxSetDisplay(nullptr);
}

// What a display calls, from inside PumpEvents:
// - input and other messages go to the window's queue with PostMessage
// (platform/window/message_queue.h);
// - a window's area came on screen again and must be painted: the core invalidates the window;
void DisplayWindowExposed(HWND window);
// - the native window was destroyed from outside (its foreign parent was destroyed): the core
//   destroys the window (WM_DESTROY, WM_NCDESTROY) at its next message retrieval;
void DisplayWindowGone(HWND window);
// - a window that covers a foreign window (leaveInputToParent) took that window's new size: the
//   core resizes its surface, posts WM_SIZE and invalidates the whole window;
void DisplayWindowResized(HWND window, int width, int height);
// - a timer started with StartTimer elapsed;
void DisplayTimerElapsed(std::uint64_t key);
// - the frame a window asked for (NativeWindow::RequestFrame) is due: the core posts it
//   WM_FRAMEDUE;
void DisplayFrameDue(HWND window);
// - the monitors changed (MonitorRects gives another list): the core posts WM_DISPLAYCHANGE to
//   every top-level window, once however often it is called before the window takes it.
void DisplayMonitorsChanged();
