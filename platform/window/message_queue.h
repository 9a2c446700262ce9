// The message queue of the program's one thread, and the message loop.
//
// GetMessage hands out, in this order: posted messages (first in, first out), then WM_QUIT once
// PostQuitMessage was called, then WM_PAINT for a window with an update region, then WM_TIMER for
// an elapsed timer. Before looking, it lets the display handle its waiting events (input becomes
// posted messages); when there is nothing, it waits for the display. Messages for windows that no
// longer exist are dropped when posted and when dispatched.
#pragma once

#include "platform/base/win_types.h"
#include "platform/window/messages.h"

inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;

// Queues a message for window (null: a message for the thread, which DispatchMessage ignores).
// FALSE when window names no window of this program.
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The one queue call that another thread may make: queues the message like PostMessage, and
// wakes the display if the loop waits for it. Whether the window exists is asked when the loop
// takes the message in; a message for a window that is gone by then is dropped.
void PostMessageFromAnyThread(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Asks the loop to end: GetMessage gives WM_QUIT with wParam exitCode once no posted message is
// left.
void PostQuitMessage(int exitCode);

// Takes the next message, waiting for one. Messages outside the filter stay queued: window (null:
// any) and the range minMessage .. maxMessage (both 0: any). Returns 0 for WM_QUIT, -1 when no
// message can ever arrive (no display has been opened and nothing is queued or timed), and a
// non-zero value otherwise.
BOOL GetMessage(MSG* msg, HWND window, UINT minMessage, UINT maxMessage);
// Like GetMessage but never waits: FALSE when no message is there. PM_NOREMOVE leaves it queued.
BOOL PeekMessage(MSG* msg, HWND window, UINT minMessage, UINT maxMessage, UINT removeFlags);
// Hands a message to its window's procedure; a WM_TIMER with a timer procedure calls that.
LRESULT DispatchMessage(const MSG* msg);
// Calls the window's procedure at once and returns its result; 0 for no window.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Milliseconds since an arbitrary start (monotonic), wrapping at 2^32.
DWORD GetTickCount();

// Retrieves and dispatches messages until WM_QUIT and returns its exit code (wParam); -1 when no
// message can ever arrive.
int AfxRunMessageLoop();
