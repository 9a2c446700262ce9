/*
 * Implements the handle-level window functions and CWnd on top of the window-record table, where
 * each record keyed by handle holds the style, parent, class, surface, native window and pending
 * update. Creation adds a record, asks the display for a native window, stores the handle in the
 * object and then sends WM_CREATE. Destruction sends WM_DESTROY, drops the native window, timers
 * and pending paint, sends WM_NCDESTROY, and ends in FinishDestroy, which removes the record,
 * detaches the object and calls PostNcDestroy. Most CWnd methods pass m_hWnd to the handle
 * functions. WindowProc routes through the message map and then the default procedure, which the
 * framework handlers also reach through Default.
 */
#include "platform/window/wnd.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "platform/base/message_box.h"
#include "platform/window/display.h"
#include "platform/window/message_queue.h"
#include "platform/window/paint_dc.h"
#include "platform/window/win_app.h"
#include "platform/window/wnd_internal.h"

namespace {

// Wrappers of handles that are not windows of this program (foreign X11 windows, or numbers that
// name nothing), kept for the life of the program like the handles they hold.
CWnd* ForeignWrapper(HWND window) {
    // The map is allocated once and never deleted, so the wrappers it hands out stay valid through
    // program exit. operator[] creates an empty slot on the first lookup of a handle, and the next
    // lines fill it, so each handle gets one wrapper.
    static auto* wrappers = new std::map<HWND, std::unique_ptr<CWnd>>;
    auto& wrapper = (*wrappers)[window];
    if (!wrapper) {
        wrapper = std::make_unique<CWnd>();
        wrapper->m_hWnd = window;
    }
    return wrapper.get();
}

// The last steps of a destruction, after WM_NCDESTROY: the handle is gone (and with the main
// window the message loop ends), then PostNcDestroy.
void FinishDestroy(CWnd* wnd) {
    const HWND window = wnd->m_hWnd;
    // Clearing m_pMainWnd and posting WM_QUIT here is what ends the message loop when the main
    // window goes.
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == wnd) {
        app->m_pMainWnd = nullptr;
        PostQuitMessage(0);
    }
    // Removing the record also kills the window's timers, detaches its device contexts, closes the
    // native window and clears the pointer window when it was this one.
    RemoveWindowRecord(window);
    // m_hWnd is cleared before PostNcDestroy, so a destructor run by a delete there finds no
    // record and removes nothing a second time.
    wnd->m_hWnd = nullptr;
    wnd->PostNcDestroy();  // may delete wnd
}

// The client area always starts at (0, 0) and takes its size from the surface, not from the native
// window.
RECT ClientRect(const WindowRecord& record) {
    return RECT{0, 0, record.surface.width, record.surface.height};
}

// The bounding rectangle of both, not their exact union: {0,0,10,10} and {5,5,20,8} give
// {0,0,20,10}.
RECT Union(const RECT& a, const RECT& b) {
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

}  // namespace

// ---- Window functions on handles ----

// An index that asks for nothing never starts the display.
int GetSystemMetrics(int index) {
    const bool screen = index == SM_CXSCREEN || index == SM_CYSCREEN;
    // SM_XVIRTUALSCREEN through SM_CYVIRTUALSCREEN are 76 to 79, so this covers the four
    // virtual-screen indices.
    const bool all = index >= SM_XVIRTUALSCREEN && index <= SM_CYVIRTUALSCREEN;
    PlatformDisplay* display = screen || all ? AfxGetDisplay() : nullptr;
    if (!display)
        return 0;
    switch (index) {
        case SM_CXSCREEN:
            return display->ScreenWidth();
        case SM_CYSCREEN:
            return display->ScreenHeight();
        case SM_XVIRTUALSCREEN:
            return display->VirtualScreenRect().left;
        case SM_YVIRTUALSCREEN:
            return display->VirtualScreenRect().top;
        case SM_CXVIRTUALSCREEN: {
            const RECT all = display->VirtualScreenRect();
            return all.right - all.left;
        }
        case SM_CYVIRTUALSCREEN: {
            const RECT all = display->VirtualScreenRect();
            return all.bottom - all.top;
        }
        default:
            return 0;
    }
}

// Each of the four calls asks the display again; without a display all four give 0, so the result
// is {0,0,0,0}.
RECT GetVirtualScreenRect() {
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return RECT{left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

std::vector<RECT> GetMonitorRects() {
    PlatformDisplay* display = AfxGetDisplay();
    if (!display)
        return {};
    std::vector<RECT> monitors;
    for (const RECT& monitor : display->MonitorRects()) {
        const bool empty = monitor.right <= monitor.left || monitor.bottom <= monitor.top;
        // Exact duplicates, such as a mirrored monitor, and rectangles with no width or height are
        // dropped, keeping the first occurrence.
        if (!empty && std::ranges::find(monitors, monitor) == monitors.end())
            monitors.push_back(monitor);
    }
    if (monitors.size() > 1) {
        // Sorting starts at the second entry so the primary monitor stays first. Primary
        // {0,0,1920,1080}, then {1920,0,...} and {-1280,0,...}, comes out as primary, -1280, 1920.
        std::ranges::sort(monitors.begin() + 1, monitors.end(), [](const RECT& a, const RECT& b) {
            return std::pair(a.left, a.top) < std::pair(b.left, b.top);
        });
    }
    return monitors;
}

BOOL IsWindow(HWND window) {
    return FindWindowRecord(window) ? TRUE : FALSE;
}

BOOL DestroyWindow(HWND window) {
    WindowRecord* record = FindWindowRecord(window);
    // The destroying flag turns a nested call, such as DestroyWindow from a WM_DESTROY handler,
    // into FALSE instead of a second destruction.
    if (!record || record->destroying)
        return FALSE;
    record->destroying = true;
    SendMessage(window, WM_DESTROY, 0, 0);
    // Looked up again because a WM_DESTROY handler may have deleted the object, whose destructor
    // removes the record. Clearing updatePending keeps WM_PAINT from reaching a window being torn
    // down.
    if ((record = FindWindowRecord(window))) {
        record->native.reset();
        KillWindowTimers(window);
        record->updatePending = false;
    }
    SendMessage(window, WM_NCDESTROY, 0, 0);
    // A WM_NCDESTROY handler that did not reach CWnd::OnNcDestroy leaves the last steps here.
    if ((record = FindWindowRecord(window)))
        FinishDestroy(record->wnd);
    return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect) {
    if (!rect)
        return FALSE;
    *rect = RECT{0, 0, 0, 0};
    // The rectangle was zeroed first, so every failure below leaves it all zero.
    if (const WindowRecord* record = FindWindowRecord(window)) {
        *rect = ClientRect(*record);
        return TRUE;
    }
    // A nonzero id only for handles outside this program's table; then the display reports the
    // foreign window's current size.
    const std::uint32_t foreign = ForeignWindowId(window);
    PlatformDisplay* display = foreign ? AfxGetDisplay() : nullptr;
    int width = 0, height = 0;
    if (!display || !display->GetForeignWindowSize(foreign, &width, &height))
        return FALSE;
    *rect = RECT{0, 0, width, height};
    return TRUE;
}

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
    WindowRecord* record = FindWindowRecord(window);
    if (!record)
        return FALSE;
    const RECT client = ClientRect(*record);
    RECT area = rect ? *rect : client;
    // The request is clipped to the client area: with a 100x50 client, {-10,40,30,90} becomes
    // {0,40,30,50}. A rectangle that clips to nothing changes nothing but still returns TRUE.
    area = RECT{std::max(area.left, client.left), std::max(area.top, client.top),
                std::min(area.right, client.right), std::min(area.bottom, client.bottom)};
    if (area.left >= area.right || area.top >= area.bottom)
        return TRUE;
    record->updateRect = record->updatePending ? Union(record->updateRect, area) : area;
    record->updatePending = true;
    // Once any call asks for erasing, the request stays set, even if later calls pass FALSE.
    record->eraseRequested = record->eraseRequested || erase;
    return TRUE;
}

HWND GetDesktopWindow() {
    PlatformDisplay* display = AfxGetDisplay();
    const std::uint32_t root = display ? display->RootWindowId() : 0;
    // A display with no root, or no display, gives root 0 and so a null handle.
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(root));
}

BOOL ShowWindow(HWND window, int command) {
    WindowRecord* record = FindWindowRecord(window);
    if (!record)
        return FALSE;
    const bool wasVisible = (record->style & WS_VISIBLE) != 0;
    const bool show = command != SW_HIDE;
    if (show == wasVisible)
        return wasVisible ? TRUE : FALSE;
    // The style changes before WM_SHOWWINDOW goes out, so a handler calling IsWindowVisible
    // already sees the new state.
    record->style = show ? record->style | WS_VISIBLE : record->style & ~WS_VISIBLE;
    SendMessage(window, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND window) {
    const WindowRecord* record = FindWindowRecord(window);
    return record && (record->style & WS_VISIBLE) ? TRUE : FALSE;
}

HWND GetWindow(HWND window, UINT relation) {
    const WindowRecord* record = FindWindowRecord(window);
    if (!record || (relation != GW_CHILD && relation != GW_HWNDNEXT))
        return nullptr;
    // GW_CHILD looks for windows whose parent is this one; GW_HWNDNEXT looks for windows sharing
    // its parent.
    const HWND parent = relation == GW_CHILD ? window : record->parent;
    if (relation == GW_HWNDNEXT && !parent)
        return nullptr;  // top-level windows have no siblings here
    // Scanning starts after this window in handle order. That finds children because a child needs
    // its parent's record, and so a later handle, when it is created.
    for (const WindowRecord* next = NextWindowRecord(window); next;
         next = NextWindowRecord(next->hwnd)) {
        if (next->parent == parent)
            return next->hwnd;
    }
    return nullptr;
}

BOOL UpdateWindow(HWND window) {
    WindowRecord* record = FindWindowRecord(window);
    if (!record)
        return FALSE;
    // No WM_PAINT goes out while the window is being destroyed or when nothing is invalid.
    if (record->updatePending && !record->destroying)
        SendMessage(window, WM_PAINT, 0, 0);
    return TRUE;
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_SYSCOMMAND:
            // The low four bits of the command are masked off before comparing with SC_CLOSE.
            if ((wParam & 0xFFF0) == SC_CLOSE)
                SendMessage(window, WM_CLOSE, 0, 0);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            if (BeginPaint(window, &paint))
                EndPaint(window, &paint);
            return 0;
        }
        case WM_SETCURSOR: {
            const WindowRecord* record = FindWindowRecord(window);
            // The low word of lParam carries the hit-test code; outside the client area the
            // default sets no cursor.
            if (LOWORD(static_cast<std::uintptr_t>(lParam)) != HTCLIENT || !record)
                return FALSE;
            if (record->windowClass && record->windowClass->cursor) {
                SetCursor(record->windowClass->cursor);
                return TRUE;
            }
            return FALSE;
        }
        case WM_NCACTIVATE:
        case WM_NCCREATE:
            return TRUE;
        case WM_TIMER:
            // A nonzero lParam is taken as the timer procedure and called with the timer id and
            // the current tick count.
            if (lParam != 0) {
                reinterpret_cast<TIMERPROC>(lParam)(window, WM_TIMER, static_cast<UINT_PTR>(wParam),
                                                    GetTickCount());
            }
            return 0;
        default:
            return 0;
    }
}

// ---- CWnd ----

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
ON_WM_NCDESTROY()
END_MESSAGE_MAP()

CWnd::~CWnd() {
    const WindowRecord* record = FindWindowRecord(m_hWnd);
    // Only a record that still points to this object is removed, silently, with no destruction
    // messages.
    if (record && record->wnd == this)
        RemoveWindowRecord(m_hWnd);
}

CWnd* CWnd::FromHandle(HWND window) {
    if (!window)
        return nullptr;
    // Own windows give their object; any other non-null handle gives a lasting wrapper, so the
    // result is never null for a non-null handle.
    if (WindowRecord* record = FindWindowRecord(window))
        return record->wnd;
    return ForeignWrapper(window);
}

BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                    int x, int y, int width, int height, HWND parent, HMENU menu, LPVOID param) {
    return CreateNative(exStyle, className, windowName, style, x, y, width, height, parent, menu,
                        param, false);
}

BOOL CWnd::CreateInForeignWindow(const char* className, HWND target) {
    if (!ForeignWindowId(target))
        return FALSE;
    RECT area;
    if (!::GetClientRect(target, &area))
        return FALSE;
    // The window takes the target's current size at (0, 0), with the target as parent; passing
    // true keeps input and the cursor with the target.
    return CreateNative(0, className, "", WS_CHILD | WS_VISIBLE, 0, 0, area.right, area.bottom,
                        target, nullptr, nullptr, true);
}

BOOL CWnd::CreateNative(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                        int x, int y, int width, int height, HWND parent, HMENU menu, LPVOID param,
                        bool leaveInputToParent) {
    const WindowClass* windowClass = FindWindowClass(className);
    // An object that already has a live window cannot create a second one.
    if (!windowClass || FindWindowRecord(m_hWnd))
        return FALSE;
    const bool child = (style & WS_CHILD) != 0;
    if (child && !parent)
        return FALSE;
    NativeWindow* ownParent = nullptr;
    if (child) {
        // An own parent must still have its native window, which is gone once its destruction has
        // started. A foreign parent is accepted when it has an X11 id. Without WS_CHILD the parent
        // argument is ignored.
        if (const WindowRecord* parentRecord = FindWindowRecord(parent)) {
            ownParent = parentRecord->native.get();
            if (!ownParent)
                return FALSE;
        } else if (!ForeignWindowId(parent)) {
            return FALSE;
        }
    }
    PlatformDisplay* display = AfxGetDisplay();
    if (!display)
        return FALSE;

    // Negative sizes become 0, so the surface and native rectangle never have negative extents.
    width = std::max(width, 0);
    height = std::max(height, 0);
    // The record is made first because the native window's parameters need its handle and surface;
    // if the display fails, the record is removed again.
    WindowRecord* record = AddWindowRecord(this);
    const HWND window = record->hwnd;
    record->style = style;
    record->exStyle = exStyle;
    record->parent = child ? parent : nullptr;
    record->windowClass = windowClass;
    record->surface.Resize(width, height);

    NativeWindowParams params;
    params.hwnd = window;
    params.parent = record->parent;
    params.ownParent = ownParent;
    params.rect = RECT{x, y, x + width, y + height};
    params.popup = (style & WS_POPUP) != 0;
    params.topmost = (exStyle & WS_EX_TOPMOST) != 0;
    params.visible = (style & WS_VISIBLE) != 0;
    params.surface = &record->surface;
    params.cursor = leaveInputToParent ? nullptr : windowClass->cursor;
    params.leaveInputToParent = leaveInputToParent;
    record->native = display->CreateNativeWindow(params);
    if (!record->native) {
        RemoveWindowRecord(window);
        return FALSE;
    }
    // m_hWnd is set only after the native window exists but before WM_CREATE, so OnCreate can
    // already use the handle.
    m_hWnd = window;

    // The field order follows CREATESTRUCT, which lists cy, cx, y and x in that order. hInstance
    // is always null.
    CREATESTRUCT create{param,     nullptr, menu, record->parent,           height,
                        width,     y,       x,    static_cast<LONG>(style), windowName,
                        className, exStyle};
    // A -1 from WM_CREATE runs the full destruction, with WM_DESTROY and WM_NCDESTROY, before
    // returning FALSE.
    if (::SendMessage(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        ::DestroyWindow(window);
        return FALSE;
    }
    // A window created visible gets its whole client area invalid, so its first WM_PAINT covers
    // everything.
    if (style & WS_VISIBLE)
        ::InvalidateRect(window, nullptr, TRUE);
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                    const RECT& rect, CWnd* parent, UINT id, LPVOID param) {
    // Converts the rectangle to origin and size: {10,20,110,70} gives x 10, y 20, width 100,
    // height 50. The id travels as the menu handle.
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, SafeHwnd(parent),
                    reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), param);
}

BOOL CWnd::DestroyWindow() {
    return ::DestroyWindow(m_hWnd);
}

void CWnd::GetClientRect(RECT* rect) const {
    ::GetClientRect(m_hWnd, rect);
}

BOOL CWnd::ShowWindow(int command) {
    return ::ShowWindow(m_hWnd, command);
}

BOOL CWnd::IsWindowVisible() const {
    return ::IsWindowVisible(m_hWnd);
}

CWnd* CWnd::GetWindow(UINT relation) const {
    return CWnd::FromHandle(::GetWindow(m_hWnd, relation));
}

void CWnd::Invalidate(BOOL erase) {
    ::InvalidateRect(m_hWnd, nullptr, erase);
}

void CWnd::InvalidateRect(const RECT* rect, BOOL erase) {
    ::InvalidateRect(m_hWnd, rect, erase);
}

void CWnd::UpdateWindow() {
    ::UpdateWindow(m_hWnd);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // A window object without a window posts nothing (a null handle would post to the thread).
    return m_hWnd ? ::PostMessage(m_hWnd, message, wParam, lParam) : FALSE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc) {
    // An object without a window sets no timer and returns 0, the failure value.
    return m_hWnd ? ::SetTimer(m_hWnd, id, elapse, proc) : 0;
}

BOOL CWnd::KillTimer(UINT_PTR id) {
    return m_hWnd ? ::KillTimer(m_hWnd, id) : FALSE;
}

void CWnd::RequestFrame() {
    WindowRecord* record = FindWindowRecord(m_hWnd);
    if (record && record->native)
        record->native->RequestFrame();
}

// Each call allocates a new CDC wrapper, so every GetDC needs its own ReleaseDC on the same
// window, which deletes it.
CDC* CWnd::GetDC() {
    HDC dc = ::GetDC(m_hWnd);
    if (!dc)
        return nullptr;
    auto* wrapper = new CDC;
    wrapper->m_hDC = dc;
    return wrapper;
}

int CWnd::ReleaseDC(CDC* dc) {
    if (!dc)
        return 0;
    const int released = ::ReleaseDC(m_hWnd, dc->m_hDC);
    delete dc;
    return released;
}

int CWnd::MessageBox(const char* text, const char* caption, UINT type) {
    return ShowMessageBox(text, caption, type);
}

LRESULT CWnd::Default() {
    const CurrentMessage& current = GetCurrentMessage();
    // Outside dispatch, or while handling another window's message, this does nothing and returns
    // 0.
    if (!current.hwnd || current.hwnd != m_hWnd)
        return 0;
    return DefWindowProc(current.message, current.wParam, current.lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_COMMAND is looked up by the control id in the low word of wParam, other messages by id 0.
    UINT id = message == WM_COMMAND ? LOWORD(wParam) : 0;
    if (message == WM_NOTIFY && lParam) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // WM_NOTIFY is looked up by an id that NotifyMapId derives from the sender's id and the
        // notification code.
        id = NotifyMapId(header->idFrom, header->code);
    }
    if (const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(message, id)) {
        return entry->call(this, wParam, lParam);
    }
    return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

void CWnd::PostNcDestroy() {}

int CWnd::OnCreate(LPCREATESTRUCT) {
    // The default procedure returns 0 for WM_CREATE, which is not -1, so creation goes on.
    return static_cast<int>(Default());
}
void CWnd::OnDestroy() {
    Default();
}
void CWnd::OnNcDestroy() {
    Default();
    // FinishDestroy runs only while the record still exists, so DestroyWindow's own check
    // afterwards finds nothing and does not repeat it.
    if (FindWindowRecord(m_hWnd))
        FinishDestroy(this);
}
void CWnd::OnClose() {
    Default();
}
void CWnd::OnPaint() {
    Default();
}
void CWnd::OnTimer(UINT_PTR) {
    Default();
}
void CWnd::OnActivate(UINT, CWnd*, BOOL) {
    Default();
}
void CWnd::OnActivateApp(BOOL, DWORD) {
    Default();
}
BOOL CWnd::OnNcActivate(BOOL) {
    // For WM_NCACTIVATE the default gives TRUE.
    return static_cast<BOOL>(Default());
}
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) {
    // TRUE only when the pointer is in the client area and the class has a cursor, which the
    // default then sets.
    return static_cast<BOOL>(Default());
}
void CWnd::OnSysCommand(UINT, LPARAM) {
    // Through the default, SC_CLOSE becomes WM_CLOSE and then destroys the window.
    Default();
}
void CWnd::OnKeyDown(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnSysKeyDown(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnSysKeyUp(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnMouseMove(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnMButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnMButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnSize(UINT, int, int) {
    Default();
}
