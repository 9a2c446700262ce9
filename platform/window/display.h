// The seam between the platform core and a display backend (platform/qt/ is the one the program
// uses; tests may install their own).
//
// The core keeps every window's pixels in a Surface, queues and dispatches messages and keeps the
// timers; a display makes the native windows that show those surfaces, turns its events into
// messages for the core (with the calls at the end of this file), draws text, and waits for
// events. Everything runs on one thread: a display calls back into the core only from inside
// PumpEvents, never from another thread. The one exception is Wake, which the core calls from
// any thread.
//
// The display is made on first need by the installed factory, so a program run that never opens
// a window, draws text or asks for the screen never starts the backend (nor connects to the X
// server).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/win_types.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/text_drawing.h"
#include "platform/window/cursor.h"
#include "platform/window/messages.h"

// One native window that a display made for a window of the core.
class NativeWindow {
public:
    NativeWindow() = default;
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;
    // Destroys the native window (when it still exists: the parent's destruction may have taken
    // it already, see DisplayWindowGone).
    virtual ~NativeWindow() = default;

    // Shows the part `area` (client coordinates, clipped to the surface) of the window's surface.
    // A window that is not on screen yet shows its surface when it appears.
    virtual void Present(const RECT& area) = 0;
    // The pointer shape while the pointer is over this window; null shows no pointer at all.
    virtual void SetCursor(const CursorObject* cursor) = 0;
};

struct NativeWindowParams {
    HWND hwnd = nullptr;  // the core's handle of the window; events come back with it
    // The parent: null for a top-level window; a foreign X11 window (ForeignWindowId(parent) != 0)
    // or, when ownParent is set, a window of this program.
    HWND parent = nullptr;
    NativeWindow* ownParent = nullptr;
    // Screen coordinates for a top-level window, the parent's client coordinates for a child.
    RECT rect{};
    bool popup = false;    // no frame, no title bar
    bool topmost = false;  // above all other windows
    // Shown at once. A visible top-level window also takes the keyboard focus, and one that covers
    // the whole primary screen is shown full screen.
    bool visible = false;
    // The pixels to show. Owned by the core, the same size as rect, and it outlives the window.
    const Surface* surface = nullptr;
    // The pointer shape over the window (its class cursor); null leaves the backend's default.
    const CursorObject* cursor = nullptr;
    // The foreign parent is a window that a screen-saver daemon or a settings program hands over,
    // and rect is its whole client area. The parent's input stays its owner's: no input is
    // selected, no cursor set, no focus taken. The window covers the parent and follows its size,
    // which the display reports (DisplayWindowResized), and goes with it (DisplayWindowGone).
    bool leaveInputToParent = false;
};

// One control of a native dialog, made for a control window of the core (platform/dialog/). The
// core keeps the control's state and tells the native control every change; what the user does
// comes back as messages (see the end of this file).
class NativeControl {
public:
    NativeControl() = default;
    NativeControl(const NativeControl&) = delete;
    NativeControl& operator=(const NativeControl&) = delete;
    virtual ~NativeControl() = default;

    virtual void SetText(const char* text) = 0;
    virtual void SetChecked(bool checked) = 0;
    // The icon a button or a static icon shows (null: none).
    virtual void SetIcon(HICON icon) = 0;
    // A tab control's new item at index (0 .. the item count).
    virtual void InsertTab(int index, const char* text) = 0;
    // The tab control's selected item (-1: none).
    virtual void SelectTab(int index) = 0;
    // Shows or hides the control (ShowWindow).
    virtual void SetVisible(bool visible) = 0;
    virtual void SetFocus() = 0;
};

struct NativeControlParams {
    HWND hwnd = nullptr;
    const char* className = "";  // "BUTTON", "EDIT", "STATIC", "msctls_updown32", "SysTabControl32"
    DWORD style = 0;             // the template's window and control style bits
    const char* text = "";
    RECT rect{};  // pixels in the dialog's client area
    int id = 0;
};

// A dialog box: a top-level window whose controls the backend makes as native widgets.
class NativeDialog {
public:
    NativeDialog() = default;
    NativeDialog(const NativeDialog&) = delete;
    NativeDialog& operator=(const NativeDialog&) = delete;
    // Destroys the dialog and its controls.
    virtual ~NativeDialog() = default;

    // Controls are added in template order, which is also the order of the tab key; the dialog
    // owns them. Null when the backend has no control of that class.
    virtual NativeControl* AddControl(const NativeControlParams& params) = 0;
    virtual void SetIcon(HICON icon) = 0;
    // Shows the dialog and activates it.
    virtual void Show() = 0;
};

struct NativeDialogParams {
    HWND hwnd = nullptr;
    const char* caption = "";
    int clientWidth = 0;  // pixels
    int clientHeight = 0;
    const LOGFONT* font = nullptr;  // the font of every control
};

class PlatformDisplay {
public:
    PlatformDisplay() = default;
    PlatformDisplay(const PlatformDisplay&) = delete;
    PlatformDisplay& operator=(const PlatformDisplay&) = delete;
    virtual ~PlatformDisplay() = default;

    // Windows. Null when the window cannot be made: the foreign parent does not exist, or the
    // backend has no windows of that kind.
    virtual std::unique_ptr<NativeWindow> CreateNativeWindow(const NativeWindowParams& params) = 0;
    // The size of a foreign window's client area; false when no such window exists.
    virtual bool GetForeignWindowSize(std::uint32_t x11Id, int* width, int* height) = 0;

    // The primary screen's size in pixels, and its logical resolution (dots per inch).
    virtual int ScreenWidth() = 0;
    virtual int ScreenHeight() = 0;
    virtual int LogicalDpiY() = 0;
    // The X11 id of the screen's root window; 0 when the display has none.
    virtual std::uint32_t RootWindowId() { return 0; }

    // Draws one line of text onto the surface; pixels outside the surface are never touched.
    // False when nothing could be drawn.
    virtual bool DrawText(Surface& surface, const TextRequest& request) = 0;

    // Handles the events that are waiting (input, exposure, timers), which reach the core through
    // the calls below. With wait, first blocks until at least one event arrives. Returns false
    // when waiting could never end (no event source at all).
    virtual bool PumpEvents(bool wait) = 0;
    // Makes a PumpEvents that waits (or the next one) return soon, so that the loop looks at what
    // other threads have posted. May be called from any thread, while the display exists.
    virtual void Wake() = 0;

    // Timers: after every `milliseconds` the display calls DisplayTimerElapsed(key), until
    // StopTimer(key). StartTimer with a key that runs already restarts it.
    virtual bool StartTimer(std::uint64_t key, UINT milliseconds) = 0;
    virtual void StopTimer(std::uint64_t key) = 0;

    // A modal message box; type and result use the MB_ and ID values of platform/base/message_box.h.
    // A null caption is the program's name.
    virtual int MessageBox(const char* text, const char* caption, UINT type) = 0;
    // Opens a web address in the user's browser; false when nothing could open it.
    virtual bool OpenUrl(const char* url) = 0;

    // Dialogs. The average character width (of the letters A-Z and a-z) and the character height
    // of a font, in pixels; false when the display has no text. Backends without dialogs keep
    // these defaults, which make nothing.
    virtual bool MeasureDialogFont(const LOGFONT& font, int* averageWidth, int* height);
    virtual std::unique_ptr<NativeDialog> CreateNativeDialog(const NativeDialogParams& params);
    // The colour chooser, modal: starts at initial with the sixteen custom colours (which the
    // user may change, and which come back changed); true with the chosen colour in result, false
    // when the user cancelled.
    virtual bool ChooseColor(COLORREF initial, COLORREF customColors[16], COLORREF* result);
    // The folder chooser, modal, opening on startFolder when it is not empty; true with the
    // chosen folder's path (no trailing '/' but for the root) in folder, false on cancel.
    virtual bool ChooseFolder(const char* title, const char* startFolder, std::string* folder);
};

using DisplayFactory = std::unique_ptr<PlatformDisplay> (*)();

// The factories that make the display on first need: AfxGetDisplay's for windows, and
// AfxGetDialogDisplay's for a display that can also show dialogs, the choosers and message boxes
// (a backend may start faster without them). Without a dialog factory the display serves both.
void AfxSetDisplayFactory(DisplayFactory factory, DisplayFactory dialogFactory = nullptr);
// The display, made on first call; null when no factory is installed or it made nothing.
PlatformDisplay* AfxGetDisplay();
// The same display: made, when it is not yet, by the dialog factory. A display made for windows
// first keeps serving; its dialogs may then fail as a backend without dialogs fails them.
PlatformDisplay* AfxGetDialogDisplay();
// The display when it has been made already, else null; never makes one.
PlatformDisplay* AfxPeekDisplay();
// Replaces the display (a test installs its own this way). The windows' native windows and the
// running timers of the old display are closed first; windows stay without a native window.
void AfxSetDisplay(std::unique_ptr<PlatformDisplay> display);
// Closes the display, if one was made: call before the program returns from main, so that the
// backend is torn down while the program still runs and not during static destruction.
inline void AfxCloseDisplay() {
    AfxSetDisplay(nullptr);
}

// What a display calls, from inside PumpEvents:
// - input and other messages go to the window's queue with PostMessage (platform/window/message_queue.h);
// - a window's area came on screen again and must be painted: the core invalidates the window;
void DisplayWindowExposed(HWND window);
// - the native window was destroyed from outside (its foreign parent was destroyed): the core
//   destroys the window (WM_DESTROY, WM_NCDESTROY) at its next message retrieval;
void DisplayWindowGone(HWND window);
// - a window that covers a foreign window (leaveInputToParent) took that window's new size: the
//   core resizes its surface, posts WM_SIZE and invalidates the whole window;
void DisplayWindowResized(HWND window, int width, int height);
// - a timer started with StartTimer elapsed.
void DisplayTimerElapsed(std::uint64_t key);
// What the user does in a dialog reaches the core as posted messages, as Windows' dialog manager
// would make them (platform/dialog/controls.h): a click on a button (also Enter on the
// default or the focused push button, the space bar on a check box) is BM_CLICK to the button; a
// tab the user chose (by click or Ctrl+Tab) is TCM_SETCURFOCUS with its index to the tab control,
// which selects it and tells the dialog; an arrow of an up-down control
// is WM_KEYDOWN VK_UP or VK_DOWN to it; Escape is WM_COMMAND IDCANCEL to the dialog; the close box
// WM_SYSCOMMAND SC_CLOSE.
