/*
 * Keeps the list of running timers, each tied to a display timer by a fresh key. The display
 * measures time and reports expiry through MarkTimerElapsed, which only sets a flag.
 * TakeElapsedTimer, called by the queue, turns the first flagged timer into a WM_TIMER and clears
 * the flag on removal, so repeated expiries collapse into one message. SetTimer, KillTimer and
 * KillWindowTimers keep the list and the display's timers in step.
 */
#include "platform/window/timers.h"

#include <algorithm>
#include <vector>

#include "platform/window/display.h"
#include "platform/window/message_queue.h"
#include "platform/window/wnd_internal.h"

namespace {

struct Timer {
    HWND window;
    UINT_PTR id;
    TIMERPROC proc;
    std::uint64_t key;  // the display's name for it; new at every (re)start
    bool elapsed;
};

struct TimerState {
    std::vector<Timer> timers;
    std::uint64_t nextKey = 1;
    UINT_PTR nextThreadTimerId = 1;
};

TimerState& State() {
    static auto* state = new TimerState;
    return *state;
}

std::vector<Timer>::iterator FindTimer(HWND window, UINT_PTR id) {
    auto& timers = State().timers;
    return std::find_if(timers.begin(), timers.end(),
                        [&](const Timer& t) { return t.window == window && t.id == id; });
}

void StopOnDisplay(const Timer& timer) {
    if (PlatformDisplay* display = AfxPeekDisplay())
        display->StopTimer(timer.key);
}

}  // namespace

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    if (window) {
        const WindowRecord* record = FindWindowRecord(window);
        if (!record || record->destroying)
            return 0;
    } else {
        // Thread timers get ids 1, 2, 3 and so on from a counter, so they never replace one
        // another.
        id = State().nextThreadTimerId++;
    }
    elapse = std::clamp(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
    PlatformDisplay* display = AfxGetDisplay();
    if (!display)
        return 0;
    auto& timers = State().timers;
    // Restarting the same window and id stops the old display timer first; its old key then
    // matches no entry, so a late expiry is ignored.
    if (auto old = FindTimer(window, id); old != timers.end()) {
        StopOnDisplay(*old);
        timers.erase(old);
    }
    const std::uint64_t key = State().nextKey++;
    if (!display->StartTimer(key, elapse))
        return 0;
    timers.push_back(Timer{window, id, proc, key, false});
    return window && id == 0 ? 1 : id;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
    auto& timers = State().timers;
    auto it = FindTimer(window, id);
    if (it == timers.end())
        return FALSE;
    StopOnDisplay(*it);
    timers.erase(it);
    return TRUE;
}

void MarkTimerElapsed(std::uint64_t key) {
    for (Timer& timer : State().timers) {
        if (timer.key == key)
            timer.elapsed = true;
    }
}

bool TakeElapsedTimer(HWND filter, bool remove, MSG* msg) {
    for (Timer& timer : State().timers) {
        // With a filter only that window's timers count; thread timers are found only with a null
        // filter.
        if (!timer.elapsed || (filter && timer.window != filter))
            continue;
        *msg = MSG{timer.window,
                   WM_TIMER,
                   static_cast<WPARAM>(timer.id),
                   reinterpret_cast<LPARAM>(timer.proc),
                   GetTickCount(),
                   POINT{0, 0}};
        if (remove)
            timer.elapsed = false;
        return true;
    }
    return false;
}

void KillWindowTimers(HWND window) {
    auto& timers = State().timers;
    for (const Timer& timer : timers) {
        if (timer.window == window)
            StopOnDisplay(timer);
    }
    // Display timers are stopped one by one above, then erase_if removes all the window's entries
    // in one pass.
    std::erase_if(timers, [&](const Timer& t) { return t.window == window; });
}

void DropAllTimers() {
    State().timers.clear();
}
