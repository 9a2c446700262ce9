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
    int LogicalDpiY() override { return dpi; }
    bool DrawText(Surface& surface, const TextRequest& request) override;
    // Runs the queued events; with wait and none queued, moves the virtual clock to the next
    // timer and fires it. False when there is nothing to wait for.
    bool PumpEvents(bool wait) override;
    // Never blocks, so there is nothing to interrupt; counts the calls (they come from any thread).
    void Wake() override { ++wakes; }
    bool StartTimer(std::uint64_t key, UINT milliseconds) override;
    void StopTimer(std::uint64_t key) override;
    int MessageBox(const char* text, const char* caption, UINT type) override;
    bool OpenUrl(const char* url) override;
    // Dialogs: every font measures averageWidth x charHeight pixels.
    bool MeasureDialogFont(const LOGFONT& font, int* averageWidth, int* height) override;
    std::unique_ptr<NativeDialog> CreateNativeDialog(const NativeDialogParams& params) override;
    // The choosers answer with colorChoice / folderChoice, or cancel when those are empty; what
    // they were opened with is kept.
    bool ChooseColor(COLORREF initial, COLORREF customColors[16], COLORREF* result) override;
    bool ChooseFolder(const char* title, const char* startFolder, std::string* folder) override;

    // An event that the next PumpEvents delivers (as a backend would from its event handling).
    void QueueEvent(std::function<void()> event) { events.push_back(std::move(event)); }
    // Drops the events not delivered yet.
    void DropEvents() { events.clear(); }
    // Fires the timer with this key now, as if it elapsed.
    void FireTimer(std::uint64_t key) { DisplayTimerElapsed(key); }

    int screenWidth = 1024;
    int screenHeight = 768;
    int dpi = 96;
    std::map<std::uint32_t, std::pair<int, int>> foreignWindows;  // existing foreign windows
    std::vector<NativeWindowParams> created;
    std::vector<Window*> live;  // native windows not yet destroyed
    std::vector<DrawnText> texts;
    std::vector<std::string> messageBoxes;
    struct ShownBox {
        std::string text, caption;
        UINT type;
    };
    std::vector<ShownBox> shownBoxes;
    // Runs inside each message box, while it is open (a test looks at the world at that moment).
    std::function<void()> whileMessageBox;
    int averageWidth = 6;
    int charHeight = 12;
    LOGFONT dialogFont{};  // the font the last dialog asked for
    std::optional<COLORREF> colorChoice;
    std::vector<COLORREF> colorStarts;  // the starting colour of each colour chooser
    std::optional<std::string> folderChoice;
    std::vector<std::pair<std::string, std::string>> folderRequests;  // title, start folder
    struct Control;
    struct Dialog;
    std::vector<Dialog*> dialogs;  // native dialogs not yet destroyed
    std::vector<std::string> openedUrls;
    std::map<std::uint64_t, UINT> timers;  // running timers: key -> interval
    std::uint64_t now = 0;                 // virtual milliseconds
    std::atomic<int> wakes{0};

    struct Window : NativeWindow {
        FakeDisplay* owner;
        NativeWindowParams params;
        int presents = 0;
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
    };
    Window* WindowOf(HWND hwnd);

    struct Control : NativeControl {
        NativeControlParams params;
        std::string className;
        std::string text;
        bool checked = false;
        HICON icon = nullptr;
        std::vector<std::string> tabs;
        int selectedTab = -1;
        bool visible = true;
        Dialog* dialog = nullptr;
        void SetText(const char* t) override { text = t; }
        void SetChecked(bool c) override { checked = c; }
        void SetIcon(HICON i) override { icon = i; }
        void InsertTab(int index, const char* t) override { tabs.insert(tabs.begin() + index, t); }
        void SelectTab(int index) override { selectedTab = index; }
        void SetVisible(bool v) override { visible = v; }
        void SetFocus() override;
    };
    struct Dialog : NativeDialog {
        FakeDisplay* owner;
        NativeDialogParams params;
        std::string caption;
        std::vector<std::unique_ptr<Control>> controls;
        HICON icon = nullptr;
        bool shown = false;
        Control* focus = nullptr;
        Dialog(FakeDisplay* o, const NativeDialogParams& p)
            : owner(o), params(p), caption(p.caption) {}
        ~Dialog() override;
        NativeControl* AddControl(const NativeControlParams& p) override;
        void SetIcon(HICON i) override { icon = i; }
        void Show() override { shown = true; }
        Control* ControlOf(int id) const;
    };
    // The open dialog (the last one made), or null.
    Dialog* OpenDialog() { return dialogs.empty() ? nullptr : dialogs.back(); }

private:
    std::vector<std::function<void()>> events;
    std::map<std::uint64_t, std::uint64_t> dueAt;  // key -> virtual time of the next tick
};

// Takes every message still queued (and a pending quit) without dispatching it.
void DrainMessages();
