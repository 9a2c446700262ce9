/*
 * Hands out heap DeviceContext objects over a window's surface and tracks each open one with its
 * window in a never-freed map. BeginPaint and GetDC open one; EndPaint and ReleaseDC close it
 * through one path that checks the pair, deletes the context and presents the window. CPaintDC
 * ties BeginPaint and EndPaint to its own lifetime. DetachWindowDcs lets a window's surface go
 * away while its contexts are still open.
 */
#include "platform/window/paint_dc.h"

#include <map>

#include "platform/window/display.h"
#include "platform/window/wnd.h"
#include "platform/window/wnd_internal.h"

namespace {

// Device contexts over window surfaces that are not released yet, with their windows.
std::map<DeviceContext*, HWND>& OpenDcs() {
    static auto* open = new std::map<DeviceContext*, HWND>;
    return *open;
}

DeviceContext* OpenWindowDc(WindowRecord* record) {
    auto* dc = new DeviceContext;
    dc->surface = &record->surface;
    if (PlatformDisplay* display = AfxPeekDisplay())
        dc->logPixelsY = display->LogicalDpiY();
    OpenDcs().emplace(dc, record->hwnd);
    return dc;
}

// Frees the device context and shows what it drew (when the window still exists).
BOOL CloseWindowDc(HWND window, HDC dc) {
    auto it = OpenDcs().find(dc);
    // A context opened for another window, or already released, gives FALSE and is neither deleted
    // nor presented.
    if (it == OpenDcs().end() || it->second != window)
        return FALSE;
    OpenDcs().erase(it);
    delete dc;
    PresentWindow(FindWindowRecord(window));
    return TRUE;
}

}  // namespace

void DetachWindowDcs(HWND window) {
    for (auto& [dc, owner] : OpenDcs()) {
        if (owner == window)
            dc->surface = nullptr;
    }
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    WindowRecord* record = FindWindowRecord(window);
    if (!record || !paint)
        return nullptr;
    *paint = PAINTSTRUCT{};
    paint->fErase = record->eraseRequested ? TRUE : FALSE;
    // With no update pending, rcPaint stays all zero from the reset above.
    if (record->updatePending)
        paint->rcPaint = record->updateRect;
    record->updatePending = false;
    record->eraseRequested = false;
    record->updateRect = RECT{0, 0, 0, 0};
    paint->hdc = OpenWindowDc(record);
    return paint->hdc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
    return paint ? CloseWindowDc(window, paint->hdc) : FALSE;
}

HDC GetDC(HWND window) {
    WindowRecord* record = FindWindowRecord(window);
    return record ? OpenWindowDc(record) : nullptr;
}

int ReleaseDC(HWND window, HDC dc) {
    return CloseWindowDc(window, dc) ? 1 : 0;
}

CPaintDC::CPaintDC(CWnd* window) : m_hWnd(SafeHwnd(window)) {
    m_hDC = BeginPaint(m_hWnd, &m_ps);
}

CPaintDC::~CPaintDC() {
    EndPaint(m_hWnd, &m_ps);
    m_hDC = nullptr;
}
