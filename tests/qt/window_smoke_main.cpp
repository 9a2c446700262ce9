// A small program for the end-to-end test: one window of the platform layer on a real X server,
// painted in one colour, reporting its messages on standard output, one per line.
//   window_smoke popup RRGGBB       a top-most pop-up over the primary screen; a key closes it
//   window_smoke child ID RRGGBB    a child of the X11 window ID, sized to it
// Exit code: the message loop's, or 3 when the window could not be made.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "platform/qt/qt_display.h"
#include "platform/window/display.h"
#include "platform/window/message_queue.h"
#include "platform/window/paint_dc.h"
#include "platform/window/wnd.h"
#include "res/program_resources.h"

namespace {

class SmokeWnd : public CWnd {
public:
    explicit SmokeWnd(std::uint32_t color) : color_(0xFF000000u | color) {}

protected:
    afx_msg void OnPaint() {
        CPaintDC dc(this);
        Surface* surface = dc.m_hDC->surface;
        std::fill(surface->pixels.begin(), surface->pixels.end(), color_);
        Report("painted");
    }
    afx_msg void OnKeyDown(UINT key, UINT, UINT) {
        Report("keydown %u", key);
        PostMessage(WM_CLOSE);
    }
    afx_msg void OnMouseMove(UINT, CPoint point) { Report("mousemove %d %d", point.x, point.y); }
    afx_msg BOOL OnNcActivate(BOOL active) {
        Report("ncactivate %d", active);
        return CWnd::OnNcActivate(active);
    }
    afx_msg void OnActivate(UINT state, CWnd*, BOOL) { Report("activate %u", state); }
    afx_msg void OnActivateApp(BOOL active, DWORD) { Report("activateapp %d", active); }
    afx_msg void OnDestroy() {
        Report("destroyed");
        PostQuitMessage(0);
    }
    DECLARE_MESSAGE_MAP()

private:
    static void Report(const char* format, ...) __attribute__((format(printf, 1, 2))) {
        va_list values;
        va_start(values, format);
        std::vprintf(format, values);
        va_end(values);
        std::printf("\n");
        std::fflush(stdout);
    }
    std::uint32_t color_;
};

BEGIN_MESSAGE_MAP(SmokeWnd, CWnd)
ON_WM_PAINT()
ON_WM_KEYDOWN()
ON_WM_MOUSEMOVE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

int Run(int argc, char** argv) {
    if (argc < 3)
        return 2;
    const bool child = std::string_view(argv[1]) == "child";
    if (child && argc < 4)
        return 2;
    const auto color = static_cast<std::uint32_t>(std::strtoul(argv[child ? 3 : 2], nullptr, 16));
    SmokeWnd wnd(color);
    const char* windowClass = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, LoadCursorResource(129));
    BOOL created = FALSE;
    if (child) {
        CWnd* parent = CWnd::FromHandle(reinterpret_cast<HWND>(std::atol(argv[2])));
        RECT rect{};
        if (parent)
            parent->GetClientRect(&rect);
        std::printf("parent %dx%d\n", static_cast<int>(rect.right), static_cast<int>(rect.bottom));
        std::fflush(stdout);
        created =
            parent && wnd.CreateEx(0, windowClass, "", WS_CHILD | WS_VISIBLE, rect, parent, 0);
    } else {
        const RECT rect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        created =
            wnd.CreateEx(WS_EX_TOPMOST, windowClass, "", WS_POPUP | WS_VISIBLE, rect, nullptr, 0);
    }
    if (!created)
        return 3;
    return AfxRunMessageLoop();
}

}  // namespace

int main(int argc, char** argv) {
    InstallProgramResources();
    InstallQtDisplayFactory();
    const int code = Run(argc, argv);
    AfxCloseDisplay();
    return code;
}
