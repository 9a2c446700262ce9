// The Qt display under Qt's offscreen platform: windows, input as messages, presenting, text,
// timers and the loop.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <cstdlib>
#include <cstring>

#include "platform/qt/qt_text.h"
#include "platform/window/display.h"
#include "platform/window/message_queue.h"
#include "platform/window/paint_dc.h"
#include "qt_test_support.h"

namespace {

const char* PopupClass() {
    return AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW);
}

// Returns the last visible window in Qt's top-level list, or nullptr when none is visible; the
// handle is ignored, so the result depends only on which windows are currently shown.
QWindow* QtWindowOf(HWND hwnd) {
    // Windows are made in order; the newest top-level one is ours in these tests.
    QWindow* found = nullptr;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible())
            found = window;
    }
    (void)hwnd;
    return found;
}

// Writes one packed pixel value straight into every pixel of the device context's surface, without
// any drawing call, so a test can start from a known colour or paint a whole client area.
void FillSurface(CDC* dc, std::uint32_t pixel) {
    Surface* surface = dc->m_hDC->surface;
    std::fill(surface->pixels.begin(), surface->pixels.end(), pixel);
}

TEST(QtDisplay, ScreenAndResolutionAreKnown) {
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
    EXPECT_GT(GetSystemMetrics(SM_CYSCREEN), 0);
    ASSERT_NE(AfxGetDisplay(), nullptr);
    // The font-height tests below rely on 96 here: 10 points become MulDiv(10, -96, 72), which is
    // -13.
    EXPECT_EQ(AfxGetDisplay()->LogicalDpiY(), 96);
}

// Programs started from the display (the browser of the support page) see the user's own
// environment, not the settings the display gave Qt for itself.
TEST(QtDisplay, LeavesTheEnvironmentOfStartedProgramsAsItWas) {
    // The checks run before and after AfxGetDisplay, so the display must leave
    // QT_ENABLE_HIGHDPI_SCALING unset in the process environment while QT_QPA_PLATFORM still reads
    // offscreen.
    ASSERT_EQ(std::getenv("QT_ENABLE_HIGHDPI_SCALING"), nullptr);  // as ctest starts the test
    ASSERT_NE(AfxGetDisplay(), nullptr);
    EXPECT_EQ(std::getenv("QT_ENABLE_HIGHDPI_SCALING"), nullptr);
    ASSERT_NE(std::getenv("QT_QPA_PLATFORM"), nullptr);
    EXPECT_STREQ(std::getenv("QT_QPA_PLATFORM"), "offscreen");
}

// Paints its whole client area in one colour.
class ColorWnd : public RecorderWnd {
public:
    // Opaque packed colour; the screen grab reads it back as 0x2060A0 once the alpha byte is
    // masked off.
    std::uint32_t color = 0xFF2060A0;

protected:
    // The fill happens while the CPaintDC exists, so it is part of the paint that gets presented.
    afx_msg void OnPaint() {
        CPaintDC dc(this);
        FillSurface(&dc, color);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ColorWnd, RecorderWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(QtDisplay, PopupShowsItsPaintedSurface) {
    ColorWnd wnd;
    // WS_EX_TOPMOST and WS_POPUP are expected to become Qt's stay-on-top and frameless flags on
    // the window found below.
    ASSERT_TRUE(wnd.CreateEx(WS_EX_TOPMOST, PopupClass(), "", WS_POPUP | WS_VISIBLE, 0, 0, 160, 120,
                             nullptr, nullptr));
    // Waits for the first WM_PAINT, so the surface is filled before the window is looked up and
    // grabbed.
    PumpUntil([&] { return !wnd.Seen(WM_PAINT).empty(); });
    QWindow* window = QtWindowOf(wnd.m_hWnd);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->flags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window->flags().testFlag(Qt::WindowStaysOnTopHint));
    // More pumping gives the presented surface time to reach the screen before grabWindow reads
    // it.
    PumpAWhile();
    const QImage shot = window->screen()->grabWindow(window->winId()).toImage();
    ASSERT_FALSE(shot.isNull());
    // The points (5,5) and (150,110) lie near opposite corners of the 160 by 120 client, so
    // together they show that the fill covers the whole area.
    EXPECT_EQ(shot.pixel(5, 5) & 0xFFFFFF, 0x2060A0u);
    EXPECT_EQ(shot.pixel(150, 110) & 0xFFFFFF, 0x2060A0u);
    wnd.DestroyWindow();
}

TEST(QtDisplay, InputEventsArriveAsMessages) {
    RecorderWnd wnd;
    ASSERT_TRUE(
        wnd.CreateEx(0, PopupClass(), "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80, nullptr, nullptr));
    PumpAWhile();
    QWindow* window = QtWindowOf(wnd.m_hWnd);
    ASSERT_NE(window, nullptr);
    // Drops the messages from creation and the first pumps, so the counts below cover only the
    // events sent here.
    wnd.seen.clear();

    // Each event goes straight to the Qt window through sendEvent, in this order: a plain A,
    // Alt+X, F10, a right press at (12,34), a move to (40,50) and a close request.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QCoreApplication::sendEvent(window, &key);
    QKeyEvent altKey(QEvent::KeyPress, Qt::Key_X, Qt::AltModifier, "x");
    QCoreApplication::sendEvent(window, &altKey);
    QKeyEvent f10(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &f10);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(12, 34), QPointF(12, 34), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(40, 50), QPointF(40, 50), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
    QCloseEvent close;
    QCoreApplication::sendEvent(window, &close);
    PumpAWhile();

    ASSERT_EQ(wnd.Seen(WM_KEYDOWN).size(), 1u);
    EXPECT_EQ(wnd.Seen(WM_KEYDOWN)[0].wParam, WPARAM{'A'});
    // Alt+X and F10 both arrive as WM_SYSKEYDOWN, in the order they were sent; the Alt one carries
    // KF_ALTDOWN in the high word of lParam.
    ASSERT_EQ(wnd.Seen(WM_SYSKEYDOWN).size(), 2u);
    EXPECT_EQ(wnd.Seen(WM_SYSKEYDOWN)[0].wParam, WPARAM{'X'});
    EXPECT_TRUE(HIWORD(wnd.Seen(WM_SYSKEYDOWN)[0].lParam) & KF_ALTDOWN);
    EXPECT_EQ(wnd.Seen(WM_SYSKEYDOWN)[1].wParam, WPARAM{VK_F10});
    ASSERT_EQ(wnd.Seen(WM_RBUTTONDOWN).size(), 1u);
    EXPECT_EQ(wnd.Seen(WM_RBUTTONDOWN)[0].lParam, MAKELPARAM(12, 34));
    EXPECT_EQ(wnd.Seen(WM_RBUTTONDOWN)[0].wParam, WPARAM{MK_RBUTTON});
    ASSERT_FALSE(wnd.Seen(WM_MOUSEMOVE).empty());
    EXPECT_EQ(wnd.Seen(WM_MOUSEMOVE).back().lParam, MAKELPARAM(40, 50));
    // Mouse input also brings WM_SETCURSOR; at least two are required across the press and the
    // move.
    EXPECT_GE(wnd.Seen(WM_SETCURSOR).size(), 2u);
    // The close request arrives as a system command rather than a direct close.
    ASSERT_EQ(wnd.Seen(WM_SYSCOMMAND).size(), 1u);
    EXPECT_EQ(wnd.Seen(WM_SYSCOMMAND)[0].wParam, WPARAM{SC_CLOSE});
    // The default processing of SC_CLOSE closed the window; Qt itself closed nothing.
    EXPECT_FALSE(IsWindow(wnd.m_hWnd));
}

TEST(QtDisplay, TimersArriveThroughTheLoopAndQuitEndsIt) {
    // Counts the ticks of timer 1; on the third it kills the timer and posts quit code 9. Every
    // message still goes on to CWnd::WindowProc.
    class TickWnd : public CWnd {
    public:
        int ticks = 0;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
            if (message == WM_TIMER && wParam == 1 && ++ticks == 3) {
                KillTimer(1);
                PostQuitMessage(9);
            }
            return CWnd::WindowProc(message, wParam, lParam);
        }
    } wnd;
    ASSERT_TRUE(wnd.CreateEx(0, PopupClass(), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // 15 ms interval; success returns the id that was asked for.
    ASSERT_EQ(wnd.SetTimer(1, 15, nullptr), 1u);
    // The loop returns the code given to PostQuitMessage, so 9 shows it ended through the third
    // tick, and a count of exactly 3 shows that no further tick was handled.
    EXPECT_EQ(AfxRunMessageLoop(), 9);
    EXPECT_EQ(wnd.ticks, 3);
    wnd.DestroyWindow();
}

TEST(QtDisplay, ForeignParentNeedsAnXServer) {
    // The handle was not made through this window layer; its client rect has a right edge of 0,
    // and creating a child under it has to fail here.
    CWnd* parent = CWnd::FromHandle(reinterpret_cast<HWND>(std::intptr_t{0x400001}));
    RECT rect;
    parent->GetClientRect(&rect);
    EXPECT_EQ(rect.right, 0);
    CWnd child;
    EXPECT_FALSE(child.CreateEx(0, PopupClass(), "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10,
                                parent->m_hWnd, nullptr));
}

// A hidden 240 by 60 popup with a DC on it, cleared to opaque black so that any other pixel after
// drawing must have come from text.
class TextOnWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(wnd.CreateEx(0, PopupClass(), "", WS_POPUP, 0, 0, 240, 60, nullptr, nullptr));
        dc = wnd.GetDC();
        FillSurface(dc, 0xFF000000);
    }
    void TearDown() override {
        // The DC is released before the window that owns it is destroyed.
        wnd.ReleaseDC(dc);
        wnd.DestroyWindow();
    }
    LOGFONT Font(int points) {
        LOGFONT font;
        std::memset(&font, 0, sizeof font);
        // A negative lfHeight is a character height in pixels; at 96 dpi, 18 points gives
        // MulDiv(18, -96, 72), which is -24.
        font.lfHeight = MulDiv(points, -dc->GetDeviceCaps(LOGPIXELSY), 72);
        font.lfWeight = FW_NORMAL;
        // The Japanese test expects QtFontFrom to turn a font described like this into
        // fontconfig's family for ja.
        font.lfCharSet = SHIFTJIS_CHARSET;
        font.lfClipPrecision = CLIP_LH_ANGLES;
        return font;
    }
    // Draws the text in red at (x, y); returns the changed pixels' bounding box and checks that
    // every changed pixel is a shade of the text colour.
    QRect DrawRed(const char* text, int points, int x, int y) {
        const LOGFONT description = Font(points);
        CFont font;
        // The font stays selected only for the one TextOut; the previous object is put back before
        // the font is deleted.
        font.CreateFontIndirect(&description);
        CFont* previous = dc->SelectObject(&font);
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(RGB(255, 0, 0));
        EXPECT_TRUE(dc->TextOut(x, y, text, static_cast<int>(std::strlen(text))));
        dc->SelectObject(previous);
        font.DeleteObject();
        const Surface& s = *dc->m_hDC->surface;
        QRect box;
        std::uint32_t brightest = 0;
        // Every pixel that is no longer 0xFF000000 counts as text. Masking with 0xFFFF requires
        // green and blue to be zero, so antialiased edges may only be darker reds, and the
        // brightest must be exactly 0xFFFF0000. The box starts null and grows by each 1 by 1 rect.
        for (int py = 0; py < s.height; ++py) {
            for (int px = 0; px < s.width; ++px) {
                const std::uint32_t p = s.Row(py)[px];
                if (p == 0xFF000000)
                    continue;
                EXPECT_EQ(p & 0xFFFF, 0u) << "not a shade of red at " << px << "," << py;
                box |= QRect(px, py, 1, 1);
                brightest = std::max(brightest, p);
            }
        }
        EXPECT_EQ(brightest, 0xFFFF0000u);
        return box;
    }

    CWnd wnd;
    CDC* dc = nullptr;
};

TEST_F(TextOnWindow, FontHeightsFromPointsAtTheScreenResolution) {
    // 10 points is 13.33 pixels, cut to -13, and 6 points gives -8; QtFontFrom turns the -24 of 18
    // points into a pixel size of 24.
    EXPECT_EQ(Font(10).lfHeight, -13);
    EXPECT_EQ(Font(6).lfHeight, -8);
    EXPECT_EQ(Font(18).lfHeight, -24);
    EXPECT_EQ(QtFontFrom(Font(18)).pixelSize(), 24);
}

TEST_F(TextOnWindow, LatinTextIsDrawnInTheTextColorOnlyInsideItsCell) {
    const QRect box = DrawRed("[1] / 10", 18, 20, 10);
    ASSERT_FALSE(box.isEmpty());
    // Text drawn at (20,10) must not reach left of or above its origin, and for the 24-pixel font
    // it must stay within 32 rows below it.
    EXPECT_GE(box.left(), 20);
    EXPECT_GE(box.top(), 10);
    EXPECT_LT(box.bottom(), 10 + 32);
    EXPECT_GT(box.width(), 30);
}

TEST_F(TextOnWindow, JapaneseTextUsesAJapaneseFace) {
    const QString family = FontconfigFamilyFor("ja");
    ASSERT_FALSE(family.isEmpty());
    const QFont font = QtFontFrom(Font(18));
    EXPECT_EQ(font.family(), family);
    EXPECT_TRUE(QFontMetrics(font).inFontUcs4(U'設'));
    const QRect box = DrawRed("設定から画像", 18, 0, 0);
    // Six 24-pixel cells would be 144 wide; the check only asks for more than 90.
    EXPECT_GT(box.width(), 5 * 18);  // six full-width characters
    EXPECT_GT(box.height(), 12);
}

// What GetTextExtent measures is the cell TextOut draws in: the glyphs fill it across, within a
// pixel or two of side bearing and antialiasing, and the Japanese face's full-width characters
// are one character height wide each.
TEST_F(TextOnWindow, TheMeasuredExtentIsTheDrawnText) {
    struct Case {
        const char* text;
        int points;
    } cases[] = {{"Choose the folder", 10}, {"[1] / 10 WW", 18}, {"設定から画像", 18}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FillSurface(dc, 0xFF000000);
        const LOGFONT description = Font(c.points);
        CFont font;
        font.CreateFontIndirect(&description);
        CFont* previous = dc->SelectObject(&font);
        const SIZE size = dc->GetTextExtent(c.text, static_cast<int>(std::strlen(c.text)));
        dc->SelectObject(previous);
        font.DeleteObject();
        const QRect box = DrawRed(c.text, c.points, 0, 0);
        // From x = 0, the right edge plus one is the drawn width, which may differ from the extent
        // by up to 3 pixels. The height must cover the lowest ink and stay within twice the
        // character height, which is 48 for 18 points.
        EXPECT_NEAR(size.cx, box.right() + 1, 3);
        EXPECT_GE(size.cy, box.bottom() + 1);
        EXPECT_LE(size.cy, 2 * -description.lfHeight);
    }
    // A count of zero gives a width of 0 whatever the text.
    EXPECT_EQ(dc->GetTextExtent("設定から画像", 0).cx, 0);
    const LOGFONT japanese = Font(18);
    CFont font;
    font.CreateFontIndirect(&japanese);
    CFont* previous = dc->SelectObject(&font);
    // strlen counts the bytes of the encoded string, not characters; six full-width characters at
    // 24 pixels each make 144.
    EXPECT_EQ(dc->GetTextExtent("設定から画像", static_cast<int>(std::strlen("設定から画像"))).cx,
              6 * 24);
    dc->SelectObject(previous);
    font.DeleteObject();
}

TEST_F(TextOnWindow, OpaqueModeFillsTheCellWithTheBackgroundColor) {
    dc->SetBkMode(OPAQUE);
    // The background colour is set on the handle's state directly. RGB(0,0,255) shows up in the
    // surface as 0xFF0000FF, inside the cell that starts at (4,4); (2,2), before the origin, and
    // (200,50), far past two characters, stay black.
    dc->m_hDC->bkColor = RGB(0, 0, 255);
    dc->SetTextColor(RGB(255, 255, 255));
    ASSERT_TRUE(dc->TextOut(4, 4, "ab", 2));
    const Surface& s = *dc->m_hDC->surface;
    EXPECT_EQ(s.Row(5)[5], 0xFF0000FFu);
    EXPECT_EQ(s.Row(2)[2], 0xFF000000u);
    EXPECT_EQ(s.Row(50)[200], 0xFF000000u);
}

TEST_F(TextOnWindow, TextBeyondTheSurfaceIsClipped) {
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(255, 255, 255));
    // Text partly above and left of the 240 by 60 surface, partly past its far corner, or wholly
    // far outside must all still report success.
    EXPECT_TRUE(dc->TextOut(-30, -10, "clipped text", 12));
    EXPECT_TRUE(dc->TextOut(230, 50, "clipped text", 12));
    EXPECT_TRUE(dc->TextOut(100000, 100000, "far away", 8));
}

}  // namespace
