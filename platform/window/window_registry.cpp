// The table of this program's windows, keyed by handle.
#include <algorithm>
#include <map>

#include "platform/window/wnd_internal.h"

namespace {

// Handles of our own windows start above every X11 id (see HWND in messages.h).
constexpr std::uintptr_t kFirstOwnHandle = std::uintptr_t{1} << 32;

std::map<HWND, std::unique_ptr<WindowRecord>>& Records() {
    static auto* records = new std::map<HWND, std::unique_ptr<WindowRecord>>;
    return *records;
}

HWND NewHandle() {
    static std::uintptr_t next = kFirstOwnHandle;
    return reinterpret_cast<HWND>(next++);
}

}  // namespace

WindowRecord* FindWindowRecord(HWND window) {
    if (!window)
        return nullptr;
    auto it = Records().find(window);
    return it == Records().end() ? nullptr : it->second.get();
}

WindowRecord* AddWindowRecord(CWnd* wnd) {
    auto record = std::make_unique<WindowRecord>();
    record->hwnd = NewHandle();
    record->wnd = wnd;
    WindowRecord* raw = record.get();
    Records().emplace(raw->hwnd, std::move(record));
    return raw;
}

// Handles grow with each new window, so the table's order is the order of creation.
WindowRecord* NextWindowRecord(HWND window) {
    auto it = window ? Records().upper_bound(window) : Records().begin();
    return it == Records().end() ? nullptr : it->second.get();
}

void RemoveWindowRecord(HWND window) {
    auto it = Records().find(window);
    if (it == Records().end())
        return;
    // Taken out of the table first, so that nothing reached from here finds it half gone.
    std::unique_ptr<WindowRecord> record = std::move(it->second);
    Records().erase(it);
    KillWindowTimers(window);
    DetachWindowDcs(window);
    record->native.reset();
    if (PointerWindow() == window)
        SetPointerWindow(nullptr);
}

WindowRecord* FindWindowToPaint(HWND filter) {
    for (auto& [handle, record] : Records()) {
        if (record->updatePending && !record->destroying && (!filter || filter == handle)) {
            return record.get();
        }
    }
    return nullptr;
}

void CloseAllNativeWindows() {
    for (auto& entry : Records())
        entry.second->native.reset();
}

void PresentWindow(WindowRecord* record) {
    if (!record || !record->native)
        return;
    const RECT changed = record->surface.TakeChanged();
    if (changed.left < changed.right && changed.top < changed.bottom)
        record->native->Present(changed);
}
