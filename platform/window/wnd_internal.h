// Inside the platform core only: the table of this program's windows and the hooks that the
// window, queue, timer and painting code share. Not for use outside platform/.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/window/display.h"
#include "platform/window/messages.h"
#include "platform/window/window_class.h"

class CWnd;

struct WindowRecord {
    HWND hwnd = nullptr;
    CWnd* wnd = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr;
    const WindowClass* windowClass = nullptr;
    Surface surface;  // the client area; its size is the window's size
    std::unique_ptr<NativeWindow> native;
    bool updatePending = false;  // WM_PAINT is due
    bool eraseRequested = false;
    RECT updateRect{};
    bool destroying = false;
};

// The window table.
WindowRecord* FindWindowRecord(HWND window);
// A new record with a new handle (never reused) for wnd.
WindowRecord* AddWindowRecord(CWnd* wnd);
// The record made next after the window's (null: the first one), in the order of creation; null
// after the last.
WindowRecord* NextWindowRecord(HWND window);
// Removes the record: closes its native window, stops its timers, cuts its open device contexts
// off the surface. Sends nothing.
void RemoveWindowRecord(HWND window);
// The first window (in creation order) with an update region, matching the filter (null: any).
WindowRecord* FindWindowToPaint(HWND filter);
// Closes every window's native window (the display is going away).
void CloseAllNativeWindows();

// Cuts the window's unreleased device contexts off its surface (they draw nothing from then on;
// releasing them still frees them).
void DetachWindowDcs(HWND window);

// Shows what was drawn on the window's surface since it was last shown, when the window has a
// native window.
void PresentWindow(WindowRecord* record);

// Timers.
// Marks the timers of this display key elapsed; each gives one WM_TIMER when it is taken.
void MarkTimerElapsed(std::uint64_t key);
// The first elapsed timer matching the filter (null window: any) as a WM_TIMER message; with
// remove its elapsed mark is cleared.
bool TakeElapsedTimer(HWND filter, bool remove, MSG* msg);
void KillWindowTimers(HWND window);
// Forgets every timer without asking the display (it is going away).
void DropAllTimers();

// The message being handled now, for CWnd::Default; message 0 and a null window outside any.
struct CurrentMessage {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};
const CurrentMessage& GetCurrentMessage();
// Calls wnd's WindowProc with the message made current for the call.
LRESULT AfxCallWndProc(CWnd* wnd, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Posts the message, unless one of its kind for the window is still queued: that one takes the new
// parameters instead, so a burst of reports reaches the window once, with the last word.
void PostMessageOnce(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The window is destroyed at the queue's next message retrieval (it is gone from the display).
void QueueWindowGone(HWND window);

// The display that a message posted from another thread wakes; null while there is none.
void SetDisplayToWake(PlatformDisplay* display);

// The window under the pointer, as the last mouse message or WM_SETCURSOR told.
HWND PointerWindow();
void SetPointerWindow(HWND window);
