// A display for tests of the platform core: no screen, a virtual clock for timers, and a record
// of what the core asked of it.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/window/display.h"

class FakeDisplay : public PlatformDisplay {
public:
    struct Window;
    struct DrawnText {
        int x, y;
        std::string text;
        LOGFONT font;
        COLORREF textColor;
        int bkMode;
        COLORREF bkColor;
    };

    // Installs a new fake display (closing the one before) and returns it.
    static FakeDisplay* Install();

    std::unique_ptr<NativeWindow> CreateNativeWindow(const NativeWindowParams& params) override;
    bool GetForeignWindowSize(std::uint32_t x11Id, int* width, int* height) override;
    int ScreenWidth() override { return screenWidth; }
    int ScreenHeight() override { return screenHeight; }
    RECT VirtualScreenRect() override {
        return virtualScreen.value_or(RECT{0, 0, screenWidth, screenHeight});
    }
    std::vector<RECT> MonitorRects() override {
        return monitors ? *monitors : PlatformDisplay::MonitorRects();
    }
    int LogicalDpiY() override { return dpi; }
    bool DrawText(Surface& surface, const TextRequest& request) override;
    // A cell of the text (platform/base/text_cells.h) is half the font's pixel height across; the
    // line is the font's pixel height down.
    bool MeasureText(const TextRequest& request, SIZE* size) override;
    // Runs the queued events; with wait and none queued, moves the virtual clock to the next
    // timer and fires it. False when there is nothing to wait for.
    bool PumpEvents(bool wait) override;
    // Never blocks, so there is nothing to interrupt; counts the calls (they come from any thread).
    void Wake() override { ++wakes; }
    bool StartTimer(std::uint64_t key, UINT milliseconds) override;
    void StopTimer(std::uint64_t key) override;

    // An event that the next PumpEvents delivers (as a backend would from its event handling).
    void QueueEvent(std::function<void()> event) { events.push_back(std::move(event)); }
    // Drops the events not delivered yet.
    void DropEvents() { events.clear(); }
    // The monitors become these (the primary first), and the virtual screen their bounds; the next
    // PumpEvents reports the change, as a backend does when the X server tells it.
    void ChangeMonitors(std::vector<RECT> rects);
    // Fires the timer with this key now, as if it elapsed.
    void FireTimer(std::uint64_t key) { DisplayTimerElapsed(key); }

    int screenWidth = 1024;
    int screenHeight = 768;
    std::optional<RECT> virtualScreen;  // every monitor together; none: the primary screen alone
    std::optional<std::vector<RECT>> monitors;  // none: the primary screen alone
    int dpi = 96;
    std::map<std::uint32_t, std::pair<int, int>> foreignWindows;  // existing foreign windows
    std::vector<NativeWindowParams> created;
    std::vector<Window*> live;  // native windows not yet destroyed
    std::vector<DrawnText> texts;
    std::map<std::uint64_t, UINT> timers;  // running timers: key -> interval
    std::uint64_t now = 0;                 // virtual milliseconds
    std::atomic<int> wakes{0};

    struct Window : NativeWindow {
        FakeDisplay* owner;
        NativeWindowParams params;
        int presents = 0;
        int frameRequests = 0;  // RequestFrame calls since the last frame given (GiveFrame)
        RECT presented{};  // the area of the last present
        const CursorObject* cursor = nullptr;
        bool cursorSet = false;
        Window(FakeDisplay* o, const NativeWindowParams& s) : owner(o), params(s) {}
        ~Window() override;
        void Present(const RECT& area) override {
            ++presents;
            presented = area;
        }
        void SetCursor(const CursorObject* c) override {
            cursor = c;
            cursorSet = true;
        }
        void RequestFrame() override { ++frameRequests; }
        // The frame asked for is due, as at the screen's next refresh: false when none was asked.
        bool GiveFrame();
    };
    Window* WindowOf(HWND hwnd);

private:
    std::vector<std::function<void()>> events;
    std::map<std::uint64_t, std::uint64_t> dueAt;  // key -> virtual time of the next tick
};

// Takes every message still queued (and a pending quit) without dispatching it.
void DrainMessages();
