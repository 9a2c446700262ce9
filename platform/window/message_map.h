// Message maps: each class that handles messages lists them in a static table, and a message is
// routed to the first entry for it in the class's table or, failing that, its base classes'.
//
// In a class:
//     class CMyWnd : public CWnd {
//     protected:
//         afx_msg void OnPaint();
//         afx_msg void OnTimer(UINT_PTR id);
//         DECLARE_MESSAGE_MAP()
//     };
// In its source file:
//     BEGIN_MESSAGE_MAP(CMyWnd, CWnd)
//         ON_WM_PAINT()
//         ON_WM_TIMER()
//     END_MESSAGE_MAP()
//
// Each ON_WM_ entry decodes the message's parameters and calls the handler of the framework's
// name and signature (listed at each macro). A handler that wants the default processing calls
// the base class's handler (CWnd::OnKeyDown(...)), which calls Default().
#pragma once

#include "platform/base/win_types.h"
#include "platform/window/messages.h"

class CCmdTarget;

// One table entry: the message, for WM_COMMAND the command id, for WM_NOTIFY NotifyMapId, and the
// function that decodes the parameters and calls the handler. A table ends with an entry whose call
// is null.
struct AFX_MSGMAP_ENTRY {
    UINT message;
    UINT id;
    LRESULT (*call)(CCmdTarget* target, WPARAM wParam, LPARAM lParam);
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*baseMap)();  // null for the root of the chain
    const AFX_MSGMAP_ENTRY* entries;
};

// The root of every class with a message map.
class CCmdTarget {
public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget() = default;

    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

    // The first entry for message (with id, for WM_COMMAND and WM_NOTIFY) in this object's map
    // chain, or null.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT message, UINT id = 0) const;
    // Calls the ON_COMMAND handler of id; FALSE when the map has none.
    virtual BOOL OnCmdMsg(UINT id);
};

// Marks message handlers in class declarations.
#define afx_msg

#define DECLARE_MESSAGE_MAP()                         \
public:                                               \
    static const AFX_MSGMAP* GetThisMessageMap();     \
    const AFX_MSGMAP* GetMessageMap() const override; \
                                                      \
protected:

// clang-format off
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                        \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                 \
        using ThisClass [[maybe_unused]] = theClass;                                  \
        using TheBaseClass [[maybe_unused]] = baseClass;                              \
        static const AFX_MSGMAP_ENTRY entries[] = {
#define END_MESSAGE_MAP()                                                             \
            {0, 0, nullptr}};                                                         \
        static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, entries};    \
        return &map;                                                                  \
    }
// clang-format on

// The handler's object inside an entry.
#define AFX_MSG_THIS(target) static_cast<ThisClass*>(target)

// int OnCreate(LPCREATESTRUCT createStruct): -1 fails the creation.
#define ON_WM_CREATE()                                                         \
    {WM_CREATE, 0, [](CCmdTarget* t, WPARAM, LPARAM l) -> LRESULT {            \
         return AFX_MSG_THIS(t)->OnCreate(reinterpret_cast<CREATESTRUCT*>(l)); \
     }},
// void OnDestroy()
#define ON_WM_DESTROY()                                            \
    {WM_DESTROY, 0, [](CCmdTarget* t, WPARAM, LPARAM) -> LRESULT { \
         AFX_MSG_THIS(t)->OnDestroy();                             \
         return 0;                                                 \
     }},
// void OnNcDestroy()
#define ON_WM_NCDESTROY()                                            \
    {WM_NCDESTROY, 0, [](CCmdTarget* t, WPARAM, LPARAM) -> LRESULT { \
         AFX_MSG_THIS(t)->OnNcDestroy();                             \
         return 0;                                                   \
     }},
// void OnClose()
#define ON_WM_CLOSE()                                            \
    {WM_CLOSE, 0, [](CCmdTarget* t, WPARAM, LPARAM) -> LRESULT { \
         AFX_MSG_THIS(t)->OnClose();                             \
         return 0;                                               \
     }},
// void OnPaint()
#define ON_WM_PAINT()                                            \
    {WM_PAINT, 0, [](CCmdTarget* t, WPARAM, LPARAM) -> LRESULT { \
         AFX_MSG_THIS(t)->OnPaint();                             \
         return 0;                                               \
     }},
// void OnTimer(UINT_PTR idEvent)
#define ON_WM_TIMER()                                              \
    {WM_TIMER, 0, [](CCmdTarget* t, WPARAM w, LPARAM) -> LRESULT { \
         AFX_MSG_THIS(t)->OnTimer(static_cast<UINT_PTR>(w));       \
         return 0;                                                 \
     }},
// void OnActivate(UINT state, CWnd* other, BOOL minimized)
#define ON_WM_ACTIVATE()                                                                     \
    {WM_ACTIVATE, 0, [](CCmdTarget* t, WPARAM w, LPARAM l) -> LRESULT {                      \
         AFX_MSG_THIS(t)->OnActivate(LOWORD(w), CWnd::FromHandle(reinterpret_cast<HWND>(l)), \
                                     HIWORD(w) != 0);                                        \
         return 0;                                                                           \
     }},
// void OnActivateApp(BOOL active, DWORD threadId)
#define ON_WM_ACTIVATEAPP()                                                           \
    {WM_ACTIVATEAPP, 0, [](CCmdTarget* t, WPARAM w, LPARAM l) -> LRESULT {            \
         AFX_MSG_THIS(t)->OnActivateApp(static_cast<BOOL>(w), static_cast<DWORD>(l)); \
         return 0;                                                                    \
     }},
// BOOL OnNcActivate(BOOL active)
#define ON_WM_NCACTIVATE()                                              \
    {WM_NCACTIVATE, 0, [](CCmdTarget* t, WPARAM w, LPARAM) -> LRESULT { \
         return AFX_MSG_THIS(t)->OnNcActivate(static_cast<BOOL>(w));    \
     }},
// BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message)
#define ON_WM_SETCURSOR()                                                                 \
    {WM_SETCURSOR, 0, [](CCmdTarget* t, WPARAM w, LPARAM l) -> LRESULT {                  \
         return AFX_MSG_THIS(t)->OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(w)), \
                                             LOWORD(static_cast<std::uintptr_t>(l)),      \
                                             HIWORD(static_cast<std::uintptr_t>(l)));     \
     }},
// void OnSize(UINT type, int cx, int cy)
#define ON_WM_SIZE()                                                          \
    {WM_SIZE, 0, [](CCmdTarget* t, WPARAM w, LPARAM l) -> LRESULT {           \
         AFX_MSG_THIS(t)->OnSize(static_cast<UINT>(w), LOWORD(l), HIWORD(l)); \
         return 0;                                                            \
     }},
// void OnSysCommand(UINT id, LPARAM lParam)
#define ON_WM_SYSCOMMAND()                                                \
    {WM_SYSCOMMAND, 0, [](CCmdTarget* t, WPARAM w, LPARAM l) -> LRESULT { \
         AFX_MSG_THIS(t)->OnSysCommand(static_cast<UINT>(w), l);          \
         return 0;                                                        \
     }},

// Key messages: void OnKeyDown(UINT virtualKey, UINT repeatCount, UINT flags), where flags is the
// high word of lParam (scan code and KF_ flags).
#define AFX_KEY_ENTRY(message, handler)                                              \
    {message, 0, [](CCmdTarget* t, WPARAM w, LPARAM l) -> LRESULT {                  \
         const auto bits = static_cast<std::uintptr_t>(l);                           \
         AFX_MSG_THIS(t)->handler(static_cast<UINT>(w), LOWORD(bits), HIWORD(bits)); \
         return 0;                                                                   \
     }},
#define ON_WM_KEYDOWN() AFX_KEY_ENTRY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() AFX_KEY_ENTRY(WM_KEYUP, OnKeyUp)
#define ON_WM_SYSKEYDOWN() AFX_KEY_ENTRY(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_SYSKEYUP() AFX_KEY_ENTRY(WM_SYSKEYUP, OnSysKeyUp)

// Mouse messages: void OnMouseMove(UINT flags, CPoint point), point in client coordinates.
#define AFX_MOUSE_ENTRY(message, handler)                                                          \
    {message, 0, [](CCmdTarget* t, WPARAM w, LPARAM l) -> LRESULT {                                \
         AFX_MSG_THIS(t)->handler(static_cast<UINT>(w), CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l))); \
         return 0;                                                                                 \
     }},
#define ON_WM_MOUSEMOVE() AFX_MOUSE_ENTRY(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_MOUSE_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_MOUSE_ENTRY(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_MBUTTONDOWN() AFX_MOUSE_ENTRY(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() AFX_MOUSE_ENTRY(WM_MBUTTONUP, OnMButtonUp)
#define ON_WM_RBUTTONDOWN() AFX_MOUSE_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_MOUSE_ENTRY(WM_RBUTTONUP, OnRButtonUp)

// ON_COMMAND(id, &CClass::OnSomething): void OnSomething(), for WM_COMMAND with that id.
#define ON_COMMAND(commandId, memberFunction)                                                 \
    {WM_COMMAND, static_cast<UINT>(commandId), [](CCmdTarget* t, WPARAM, LPARAM) -> LRESULT { \
         (AFX_MSG_THIS(t)->*(memberFunction))();                                              \
         return 0;                                                                            \
     }},
// ON_MESSAGE(message, &CClass::OnSomething): LRESULT OnSomething(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFunction)                                            \
    {static_cast<UINT>(message), 0, [](CCmdTarget* t, WPARAM w, LPARAM l) -> LRESULT { \
         return (AFX_MSG_THIS(t)->*(memberFunction))(w, l);                            \
     }},
