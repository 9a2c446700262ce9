// What a display reports (the calls at the end of display.h), turned into the core's work on its
// windows, queue and timers.
#include <cstdint>

#include "platform/window/display.h"
#include "platform/window/message_queue.h"
#include "platform/window/wnd.h"
#include "platform/window/wnd_internal.h"

void DisplayWindowExposed(HWND window) {
    ::InvalidateRect(window, nullptr, TRUE);
}

// Device contexts still open on the old surface would draw into a buffer of the old size, so
// they are cut off first.
void DisplayWindowResized(HWND window, int width, int height) {
    WindowRecord* record = FindWindowRecord(window);
    if (!record || record->destroying)
        return;
    if (record->surface.width == width && record->surface.height == height)
        return;
    DetachWindowDcs(window);
    record->surface.Resize(width, height);
    record->updatePending = false;
    ::PostMessage(window, WM_SIZE, SIZE_RESTORED,
                  MAKELPARAM(record->surface.width, record->surface.height));
    ::InvalidateRect(window, nullptr, TRUE);
}

void DisplayWindowGone(HWND window) {
    QueueWindowGone(window);
}

void DisplayTimerElapsed(std::uint64_t key) {
    MarkTimerElapsed(key);
}

void DisplayFrameDue(HWND window) {
    ::PostMessage(window, WM_FRAMEDUE, 0, 0);
}

// Surfaces are 32-bit words whatever the screen's depth, so that is the depth a window draws in.
void DisplayMonitorsChanged() {
    const LPARAM primary = MAKELPARAM(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    for (const WindowRecord* record = NextWindowRecord(nullptr); record;
         record = NextWindowRecord(record->hwnd)) {
        if (!record->parent && !record->destroying)
            PostMessageOnce(record->hwnd, WM_DISPLAYCHANGE, 32, primary);
    }
}
