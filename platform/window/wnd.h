// Windows: CWnd and the window functions.
//
// A window of this program has a handle, a message map, a client-area Surface that device contexts
// draw on, and (made by the display, platform/window/display.h) a native window that shows the
// surface. Messages reach it through the queue (PostMessage, then GetMessage and DispatchMessage in
// the message loop) or at once (SendMessage); CWnd::WindowProc routes them through the message map,
// and whatever the map does not handle goes to the default window procedure.
//
// Destruction (DestroyWindow, or the default processing of WM_CLOSE) runs: WM_DESTROY; the native
// window is closed, the window's timers are killed and its pending painting dropped; WM_NCDESTROY,
// whose handler CWnd::OnNcDestroy detaches the handle (m_hWnd becomes null) and calls the virtual
// PostNcDestroy last, which may delete the object. Messages still queued for the window, or posted
// to it later, are discarded.
#pragma once

#include <vector>

#include "platform/base/point.h"
#include "platform/base/win_types.h"
#include "platform/gdi/dc.h"
#include "platform/window/message_map.h"
#include "platform/window/messages.h"
#include "platform/window/timers.h"
#include "platform/window/window_class.h"

// Window styles.
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
// Extended window styles.
inline constexpr DWORD WS_EX_TOPMOST = 0x00000008;

// ShowWindow commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOW = 5;

// GetWindow relations.
inline constexpr UINT GW_HWNDNEXT = 2;
inline constexpr UINT GW_CHILD = 5;

// GetSystemMetrics
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_XVIRTUALSCREEN = 76;
inline constexpr int SM_YVIRTUALSCREEN = 77;
inline constexpr int SM_CXVIRTUALSCREEN = 78;
inline constexpr int SM_CYVIRTUALSCREEN = 79;

// WM_CREATE's lParam: the CreateEx arguments.
struct CREATESTRUCT {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    const char* lpszName;
    const char* lpszClass;
    DWORD dwExStyle;
};
using LPCREATESTRUCT = CREATESTRUCT*;

// The primary screen's width (SM_CXSCREEN) or height (SM_CYSCREEN) in pixels, or the left, top,
// width and height of the rectangle of every monitor together (SM_XVIRTUALSCREEN ...
// SM_CYVIRTUALSCREEN) in screen coordinates, where the primary screen's top-left corner is
// (0, 0); 0 for other indices or without a display.
int GetSystemMetrics(int index);
// The rectangle of every monitor together, in screen coordinates.
RECT GetVirtualScreenRect();
// Each monitor's rectangle in those screen coordinates: the primary's first, the others from left
// to right (top to bottom where they start at the same column). A rectangle that another monitor
// has already (a mirror) or with no area is left out. Empty without a display.
std::vector<RECT> GetMonitorRects();

// Window functions on handles. Each fails (FALSE, 0 or null) for a handle that names no window of
// this program, except GetClientRect, which also gives a foreign X11 window's size.
BOOL IsWindow(HWND window);
BOOL DestroyWindow(HWND window);
// The client rectangle: left 0, top 0, right the width, bottom the height. All zero and FALSE
// when the window does not exist.
BOOL GetClientRect(HWND window, RECT* rect);
// Adds rect (null: the whole client area) to the window's update region; WM_PAINT follows when
// the queue has no posted message left. erase asks BeginPaint to erase the background.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
// The desktop: the screen's root X11 window as a foreign handle; null without a display.
HWND GetDesktopWindow();
// Sends WM_PAINT at once when the window has an update region.
BOOL UpdateWindow(HWND window);
// SW_HIDE clears WS_VISIBLE, any other command sets it; when that changes, WM_SHOWWINDOW (wParam
// TRUE to show) goes to the window. A dialog's control shows or hides its native control then;
// the native window of any other window stays as it is. Returns whether it was visible before.
BOOL ShowWindow(HWND window, int command);
BOOL IsWindowVisible(HWND window);
// GW_CHILD: the window's first child; GW_HWNDNEXT: the next window with the same parent. Both in
// the order of creation (a dialog's controls in template order); null when there is none.
HWND GetWindow(HWND window, UINT relation);
// The default window procedure:
// - WM_CLOSE destroys the window;
// - WM_SYSCOMMAND with SC_CLOSE (its four low bits masked off) sends WM_CLOSE;
// - WM_PAINT validates the update region (BeginPaint, EndPaint);
// - WM_SETCURSOR sets the window class's cursor when the pointer is in the client area, TRUE;
// - WM_NCACTIVATE returns TRUE (activation may change), WM_NCCREATE TRUE;
// - WM_TIMER with a timer procedure in lParam calls it;
// - every other message does nothing and returns 0.
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    // A window object deleted while its window exists closes the window silently (no messages).
    ~CWnd() override;

    HWND m_hWnd = nullptr;

    // For a pointer that may be null use SafeHwnd(window).
    operator HWND() const { return m_hWnd; }  // NOLINT: the framework's handle conversion

    // The CWnd of a handle: the object of one of this program's windows; for any other handle a
    // wrapper kept for the rest of the program (for a foreign X11 window its GetClientRect gives
    // that window's size; for a number that names no window its calls fail). Null for null.
    static CWnd* FromHandle(HWND window);

    // Makes the window: registers the handle, makes the native window (a child of parent when
    // given, a top-level window otherwise), sends WM_CREATE, and with WS_VISIBLE shows it with its
    // whole client area invalid. FALSE, with no window and no message sent, when the class name
    // is not registered (null or empty names the default class), the parent names no window, or
    // the display cannot make the native window; FALSE also when OnCreate returns -1.
    // x, y: screen coordinates for a top-level window, the parent's client coordinates for a
    // child. The object must stay alive while its window exists.
    virtual BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                          int x, int y, int width, int height, HWND parent, HMENU menu,
                          LPVOID param = nullptr);
    BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                  const RECT& rect, CWnd* parent, UINT id, LPVOID param = nullptr);
    // Makes a visible window that shows in the foreign X11 window `target` (the window a
    // screen-saver daemon or a settings program's preview hands over), covering it whole. Its
    // client area is the target's; it gets no input, sets no cursor and takes no focus;
    // when the target's size changes it gets WM_SIZE, and it is destroyed with the target. FALSE
    // as CreateEx, and when the target names no window.
    BOOL CreateInForeignWindow(const char* className, HWND target);
    virtual BOOL DestroyWindow();

    void GetClientRect(RECT* rect) const;
    BOOL ShowWindow(int command);
    BOOL IsWindowVisible() const;
    CWnd* GetWindow(UINT relation) const;
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(const RECT* rect, BOOL erase = TRUE);
    void UpdateWindow();

    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // Timer id on this window, every elapse milliseconds (clamped to 10 .. 0x7FFFFFFF), as
    // WM_TIMER with wParam id, or through proc when given. Setting an id again restarts it.
    // Returns id (1 when id is 0), or 0 on failure.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc);
    BOOL KillTimer(UINT_PTR id);

    // Asks for one WM_FRAMEDUE when the screen is ready for the window's next frame: frames drawn
    // at its pace, one request each. Nothing when the window has no native window.
    void RequestFrame();

    // A device context over the client area's surface, for drawing outside WM_PAINT. ReleaseDC
    // shows what was drawn and frees it. Null when the window does not exist.
    CDC* GetDC();
    int ReleaseDC(CDC* dc);

    // A modal message box owned by this window; type and result as AfxMessageBox's. A null
    // caption is the program's name.
    int MessageBox(const char* text, const char* caption = nullptr, UINT type = 0);

    // Hands the message being handled now to the default processing (DefWindowProc).
    LRESULT Default();

    // Message routing: the map first, then DefWindowProc.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Called after the last message of the window (WM_NCDESTROY); does nothing here. A window
    // object allocated with new deletes itself by overriding it.
    virtual void PostNcDestroy();

    // The framework's handlers, each giving the default processing. Derived handlers call these
    // to reach it.
    afx_msg int OnCreate(LPCREATESTRUCT createStruct);
    afx_msg void OnDestroy();
    afx_msg void OnNcDestroy();
    afx_msg void OnClose();
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR idEvent);
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    afx_msg void OnActivateApp(BOOL active, DWORD threadId);
    afx_msg BOOL OnNcActivate(BOOL active);
    afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    afx_msg void OnSysCommand(UINT id, LPARAM lParam);
    afx_msg void OnKeyDown(UINT virtualKey, UINT repeatCount, UINT flags);
    afx_msg void OnKeyUp(UINT virtualKey, UINT repeatCount, UINT flags);
    afx_msg void OnSysKeyDown(UINT virtualKey, UINT repeatCount, UINT flags);
    afx_msg void OnSysKeyUp(UINT virtualKey, UINT repeatCount, UINT flags);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMButtonDown(UINT flags, CPoint point);
    afx_msg void OnMButtonUp(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    afx_msg void OnSize(UINT type, int cx, int cy);

    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateNative(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                      int x, int y, int width, int height, HWND parent, HMENU menu, LPVOID param,
                      bool leaveInputToParent);
};

// The window's handle, null for a null window.
inline HWND SafeHwnd(const CWnd* window) {
    return window ? window->m_hWnd : nullptr;
}
