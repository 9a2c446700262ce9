/*
 * Implements the one thread's message queue. GetMessage and PeekMessage both go through
 * FindMessage, which pumps the display without waiting, takes in cross-thread posts and destroys
 * windows whose native window vanished. It then tries posted messages, the pending quit, a window
 * needing paint and an elapsed timer, in that order. Only the mutex-guarded inbox is shared with
 * other threads; the loop's thread drains it before reading or appending to the posted deque, so
 * cross-thread posts keep their order. DispatchMessage goes through SendMessage to AfxCallWndProc,
 * which records the message being handled.
 */
#include "platform/window/message_queue.h"

#include <chrono>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/window/display.h"
#include "platform/window/wnd.h"
#include "platform/window/wnd_internal.h"

namespace {

// Touched only by the loop's thread; allocated once and never freed, so no destructor runs on it
// at exit.
struct QueueState {
    std::deque<MSG> posted;
    // Kept apart from posted so WM_QUIT is handed out only after the posted messages that match
    // the filter; a second PostQuitMessage just overwrites quitCode.
    bool quitPending = false;
    int quitCode = 0;
    std::vector<HWND> goneWindows;  // native windows destroyed from outside, to destroy
    CurrentMessage current;
    HWND pointerWindow = nullptr;
};

QueueState& State() {
    static auto* state = new QueueState;
    return *state;
}

// Messages from other threads wait here until the loop's thread takes them in. Never destroyed:
// a thread may still post while the program ends.
struct CrossThreadInbox {
    std::mutex mutex;
    std::vector<MSG> messages;
    PlatformDisplay* display = nullptr;  // to wake
};

CrossThreadInbox& Inbox() {
    static auto* inbox = new CrossThreadInbox;
    return *inbox;
}

// Moves what other threads posted behind the posted messages, for windows that still exist.
void TakeInCrossThreadMessages() {
    std::vector<MSG> arrived;
    {
        CrossThreadInbox& inbox = Inbox();
        std::lock_guard lock(inbox.mutex);
        if (inbox.messages.empty())
            return;
        // The lock covers only the swap, so FindWindowRecord and the queue run unlocked and a
        // posting thread never waits on them.
        arrived.swap(inbox.messages);
    }
    for (const MSG& msg : arrived) {
        // A null hwnd is a thread message and is always kept; a message for a window destroyed
        // since it was posted is dropped here.
        if (!msg.hwnd || FindWindowRecord(msg.hwnd))
            State().posted.push_back(msg);
    }
}

bool InFilter(const MSG& msg, HWND window, UINT minMessage, UINT maxMessage) {
    if (window && msg.hwnd != window)
        return false;
    if (minMessage == 0 && maxMessage == 0)
        return true;
    return msg.message >= minMessage && msg.message <= maxMessage;
}

MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return MSG{window, message, wParam, lParam, GetTickCount(), POINT{0, 0}};
}

// Windows whose native window went away are destroyed from the loop, never from inside the
// display's event handling.
void DestroyGoneWindows() {
    std::vector<HWND> gone;
    // Swapping first lets a DestroyWindow that reports another gone window add it to a fresh list
    // for the next pass, rather than to the vector being walked.
    gone.swap(State().goneWindows);
    for (HWND window : gone)
        DestroyWindow(window);
}

// One look at everything that can give a message, without waiting.
bool FindMessage(MSG* msg, HWND window, UINT minMessage, UINT maxMessage, bool remove) {
    if (PlatformDisplay* display = AfxPeekDisplay())
        display->PumpEvents(false);
    TakeInCrossThreadMessages();
    DestroyGoneWindows();
    QueueState& state = State();
    for (auto it = state.posted.begin(); it != state.posted.end(); ++it) {
        if (!InFilter(*it, window, minMessage, maxMessage))
            continue;
        *msg = *it;
        if (remove)
            state.posted.erase(it);
        return true;
    }
    // WM_QUIT skips InFilter, so it comes back whatever window or range was asked for.
    if (state.quitPending) {
        *msg = MakeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(state.quitCode), 0);
        if (remove)
            state.quitPending = false;
        return true;
    }
    // WM_PAINT stays due until the window is validated, so it is never "removed" here.
    if (WindowRecord* record = FindWindowToPaint(window)) {
        MSG paint = MakeMessage(record->hwnd, WM_PAINT, 0, 0);
        if (InFilter(paint, window, minMessage, maxMessage)) {
            *msg = paint;
            return true;
        }
    }
    MSG timer;
    // The first call only peeks; the second, made only with remove, clears the elapsed flag, so
    // PM_NOREMOVE leaves the timer due.
    if (TakeElapsedTimer(window, false, &timer) &&
        InFilter(timer, window, minMessage, maxMessage)) {
        if (remove)
            TakeElapsedTimer(window, true, &timer);
        *msg = timer;
        return true;
    }
    return false;
}

}  // namespace

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window && !FindWindowRecord(window))
        return FALSE;
    // What other threads posted before comes first.
    TakeInCrossThreadMessages();
    State().posted.push_back(MakeMessage(window, message, wParam, lParam));
    return TRUE;
}

void PostMessageOnce(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Draining the inbox first lets a matching message from another thread be found and updated in
    // place instead of queued twice.
    TakeInCrossThreadMessages();
    for (MSG& queued : State().posted) {
        if (queued.hwnd == window && queued.message == message) {
            queued.wParam = wParam;
            queued.lParam = lParam;
            return;
        }
    }
    PostMessage(window, message, wParam, lParam);
}

void PostMessageFromAnyThread(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CrossThreadInbox& inbox = Inbox();
    std::lock_guard lock(inbox.mutex);
    inbox.messages.push_back(MakeMessage(window, message, wParam, lParam));
    // Wake runs under the lock, so SetDisplayToWake cannot change the display between the check
    // and the call.
    if (inbox.display)
        inbox.display->Wake();
}

void SetDisplayToWake(PlatformDisplay* display) {
    CrossThreadInbox& inbox = Inbox();
    std::lock_guard lock(inbox.mutex);
    inbox.display = display;
}

void PostQuitMessage(int exitCode) {
    State().quitPending = true;
    State().quitCode = exitCode;
}

BOOL GetMessage(MSG* msg, HWND window, UINT minMessage, UINT maxMessage) {
    for (;;) {
        if (FindMessage(msg, window, minMessage, maxMessage, true)) {
            // WM_QUIT is still copied into msg, so the caller reads the exit code from its wParam.
            return msg->message == WM_QUIT ? FALSE : TRUE;
        }
        PlatformDisplay* display = AfxPeekDisplay();
        if (!display || !display->PumpEvents(true)) {
            *msg = MakeMessage(nullptr, WM_NULL, 0, 0);
            return -1;
        }
    }
}

BOOL PeekMessage(MSG* msg, HWND window, UINT minMessage, UINT maxMessage, UINT removeFlags) {
    return FindMessage(msg, window, minMessage, maxMessage, (removeFlags & PM_REMOVE) != 0) ? TRUE
                                                                                            : FALSE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg)
        return 0;
    // TakeElapsedTimer packs the TIMERPROC into lParam; a timer without one has lParam 0 and goes
    // to the window procedure instead.
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        if (msg->hwnd && !FindWindowRecord(msg->hwnd))
            return 0;
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER,
                                                 static_cast<UINT_PTR>(msg->wParam), msg->time);
        return 0;
    }
    return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRecord* record = FindWindowRecord(window);
    if (!record)
        return 0;
    // WM_MOUSEMOVE..WM_MBUTTONUP spans 0x200..0x208, so every mouse message sent here marks its
    // window as the pointer window.
    if (message == WM_SETCURSOR || (message >= WM_MOUSEMOVE && message <= WM_MBUTTONUP)) {
        SetPointerWindow(window);
    }
    return AfxCallWndProc(record->wnd, window, message, wParam, lParam);
}

DWORD GetTickCount() {
    using namespace std::chrono;
    static const steady_clock::time_point start = steady_clock::now();
    // The start is fixed by the first call, which returns 0; the DWORD cast wraps after 2^32 ms,
    // about 49.7 days.
    return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

int AfxRunMessageLoop() {
    MSG msg;
    for (;;) {
        const BOOL got = GetMessage(&msg, nullptr, 0, 0);
        if (got == 0)
            return static_cast<int>(msg.wParam);
        if (got == -1)
            return -1;
        DispatchMessage(&msg);
    }
}

const CurrentMessage& GetCurrentMessage() {
    return State().current;
}

LRESULT AfxCallWndProc(CWnd* wnd, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CurrentMessage saved = State().current;
    // Restoring after the call lets a handler that sends a nested message see its own message
    // again once that returns.
    State().current = CurrentMessage{window, message, wParam, lParam};
    const LRESULT result = wnd->WindowProc(message, wParam, lParam);
    // wnd may be deleted by now (PostNcDestroy); only the queue's own state is touched.
    State().current = saved;
    return result;
}

HWND PointerWindow() {
    return State().pointerWindow;
}
void SetPointerWindow(HWND window) {
    State().pointerWindow = window;
}

void QueueWindowGone(HWND window) {
    if (FindWindowRecord(window))
        State().goneWindows.push_back(window);
}
