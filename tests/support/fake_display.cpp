/*
 * Implements the fake display. Windows enter `live` when created and leave it when destroyed.
 * Drawn text is recorded, and text is measured from the font height alone. Events queued by the
 * test and timers on a virtual clock reach the core only through PumpEvents. Install also empties
 * the message queue, so each test starts with no messages left over from an earlier one.
 */
#include "support/fake_display.h"

#include <algorithm>
#include <cstdlib>

#include "platform/base/text_cells.h"
#include "platform/window/message_queue.h"
#include "platform/window/paint_dc.h"
#include "platform/window/wnd.h"

FakeDisplay* FakeDisplay::Install() {
    auto display = std::make_unique<FakeDisplay>();
    FakeDisplay* raw = display.get();
    AfxSetDisplay(std::move(display));
    DrainMessages();
    return raw;
}

std::unique_ptr<NativeWindow> FakeDisplay::CreateNativeWindow(const NativeWindowParams& params) {
    // A parent that maps to a nonzero foreign id must be listed in foreignWindows; otherwise
    // creation fails and nothing is added to created or live.
    const std::uint32_t foreign = ForeignWindowId(params.parent);
    if (foreign && !foreignWindows.count(foreign))
        return nullptr;
    created.push_back(params);
    auto window = std::make_unique<Window>(this, params);
    live.push_back(window.get());
    return window;
}

FakeDisplay::Window::~Window() {
    std::erase(owner->live, this);
}

// Looks only at live windows, so a destroyed window's handle gives null.
FakeDisplay::Window* FakeDisplay::WindowOf(HWND hwnd) {
    for (Window* window : live) {
        if (window->params.hwnd == hwnd)
            return window;
    }
    return nullptr;
}

bool FakeDisplay::GetForeignWindowSize(std::uint32_t x11Id, int* width, int* height) {
    auto it = foreignWindows.find(x11Id);
    if (it == foreignWindows.end())
        return false;
    *width = it->second.first;
    *height = it->second.second;
    return true;
}

bool FakeDisplay::DrawText(Surface&, const TextRequest& request) {
    texts.push_back(DrawnText{request.x, request.y, std::string(request.text), request.font,
                              request.textColor, request.bkMode, request.bkColor});
    return true;
}

bool FakeDisplay::MeasureText(const TextRequest& request, SIZE* size) {
    const LONG height = std::abs(request.font.lfHeight);
    *size = SIZE{static_cast<LONG>(TextCells(request.text)) * (height / 2), height};
    return true;
}

void FakeDisplay::ChangeMonitors(std::vector<RECT> rects) {
    // The bounds start from the first rect and then grow to cover every monitor. For example,
    // {0,0,1024,768} and {1024,0,2944,1080} give {0,0,2944,1080}. An empty list gives the primary
    // screen's rect, while monitors becomes an empty list rather than none.
    RECT bounds = rects.empty() ? RECT{0, 0, screenWidth, screenHeight} : rects.front();
    for (const RECT& monitor : rects) {
        bounds =
            RECT{std::min(bounds.left, monitor.left), std::min(bounds.top, monitor.top),
                 std::max(bounds.right, monitor.right), std::max(bounds.bottom, monitor.bottom)};
    }
    monitors = std::move(rects);
    virtualScreen = bounds;
    // The change is queued rather than reported here, so the core hears of it at the next
    // PumpEvents.
    QueueEvent([] { DisplayMonitorsChanged(); });
}

bool FakeDisplay::PumpEvents(bool wait) {
    std::vector<std::function<void()>> ready;
    // Swapping the queue out first means events queued by a handler wait for the next pump instead
    // of extending this loop.
    ready.swap(events);
    for (auto& event : ready)
        event();
    if (!wait || !ready.empty())
        return true;
    if (dueAt.empty())
        return false;
    // The timer due soonest is chosen; when two are due at once, the smaller key wins because the
    // map is ordered.
    auto next = std::min_element(dueAt.begin(), dueAt.end(),
                                 [](const auto& a, const auto& b) { return a.second < b.second; });
    now = next->second;
    // The next due time is set before the handler runs, so a StopTimer or StartTimer inside the
    // handler wins. For example, a 50 ms timer started at 0 fires with now at 50 and is due again
    // at 100.
    next->second += timers[next->first];
    DisplayTimerElapsed(next->first);
    return true;
}

bool FakeDisplay::StartTimer(std::uint64_t key, UINT milliseconds) {
    // Starting an existing key again replaces its interval and counts its due time from the
    // current virtual time.
    timers[key] = milliseconds;
    dueAt[key] = now + milliseconds;
    return true;
}

void FakeDisplay::StopTimer(std::uint64_t key) {
    timers.erase(key);
    dueAt.erase(key);
}

void DrainMessages() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message != WM_PAINT)
            continue;
        PAINTSTRUCT paint;  // painting stays due until validated
        // Validating the window is needed here, because otherwise PeekMessage would keep returning
        // the same WM_PAINT and the loop would never end.
        if (BeginPaint(msg.hwnd, &paint))
            EndPaint(msg.hwnd, &paint);
    }
}

bool FakeDisplay::Window::GiveFrame() {
    if (frameRequests == 0)
        return false;
    // The count is cleared before the core is told, so a RequestFrame made while the frame is
    // handled counts toward the next frame. Many requests made before a frame still yield only
    // one.
    frameRequests = 0;
    DisplayFrameDue(params.hwnd);
    return true;
}
