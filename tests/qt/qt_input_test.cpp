// Qt keys, buttons and cursors as the messages and shapes of the platform layer.
#include <gtest/gtest.h>

#include <QBitmap>
#include <QImage>

#include "platform/qt/qt_cursor.h"
#include "platform/qt/qt_input.h"
#include "platform/window/cursor.h"
#include "platform/window/display.h"
#include "platform/window/messages.h"

namespace {

// Letters and digits become their uppercase ASCII codes, and the keypad modifier chooses numpad
// codes. Shifted punctuation becomes the digit key it shares (! gives '1', * gives '8'), and
// VolumeUp yields 0xFF.
TEST(QtInput, KeysMapToVirtualKeyCodes) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        UINT vk;
    } cases[] = {
        {Qt::Key_A, Qt::NoModifier, 'A'},
        {Qt::Key_Z, Qt::ShiftModifier, 'Z'},
        {Qt::Key_0, Qt::NoModifier, '0'},
        {Qt::Key_7, Qt::KeypadModifier, VK_NUMPAD0 + 7},
        {Qt::Key_F1, Qt::NoModifier, VK_F1},
        {Qt::Key_F10, Qt::NoModifier, VK_F10},
        {Qt::Key_F24, Qt::NoModifier, VK_F24},
        {Qt::Key_Escape, Qt::NoModifier, VK_ESCAPE},
        {Qt::Key_Return, Qt::NoModifier, VK_RETURN},
        {Qt::Key_Enter, Qt::KeypadModifier, VK_RETURN},
        {Qt::Key_Space, Qt::NoModifier, VK_SPACE},
        {Qt::Key_Left, Qt::NoModifier, VK_LEFT},
        {Qt::Key_PageDown, Qt::NoModifier, VK_NEXT},
        {Qt::Key_Shift, Qt::ShiftModifier, VK_SHIFT},
        {Qt::Key_Alt, Qt::AltModifier, VK_MENU},
        {Qt::Key_Exclam, Qt::ShiftModifier, '1'},
        {Qt::Key_Asterisk, Qt::ShiftModifier, '8'},
        {Qt::Key_Asterisk, Qt::KeypadModifier, VK_MULTIPLY},
        {Qt::Key_Minus, Qt::NoModifier, VK_OEM_MINUS},
        {Qt::Key_Minus, Qt::KeypadModifier, VK_SUBTRACT},
        {Qt::Key_VolumeUp, Qt::NoModifier, 0xFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VirtualKeyFromQt(c.key, c.modifiers), c.vk) << c.key;
}

// X key code 38 is passed as the native code. In every case the low word of lParam, the repeat
// count, is 1. Alt held, or Alt itself, gives SYS messages with KF_ALTDOWN. F10 gives
// WM_SYSKEYDOWN without KF_ALTDOWN, even with Control, while F9 stays WM_KEYDOWN. Releases add
// KF_REPEAT and KF_UP.
TEST(QtInput, AltAndF10MakeSystemKeys) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool release, autoRepeat;
        UINT message;
        UINT flags;  // high word of lParam, scan code 0x1E from X key code 38
    } cases[] = {
        {Qt::Key_A, Qt::NoModifier, false, false, WM_KEYDOWN, 0x1E},
        {Qt::Key_A, Qt::NoModifier, false, true, WM_KEYDOWN, 0x1E | KF_REPEAT},
        {Qt::Key_A, Qt::AltModifier, false, false, WM_SYSKEYDOWN, 0x1E | KF_ALTDOWN},
        {Qt::Key_Alt, Qt::NoModifier, false, false, WM_SYSKEYDOWN, 0x1E | KF_ALTDOWN},
        {Qt::Key_F10, Qt::NoModifier, false, false, WM_SYSKEYDOWN, 0x1E},
        {Qt::Key_F10, Qt::ControlModifier, false, false, WM_SYSKEYDOWN, 0x1E},
        {Qt::Key_F9, Qt::NoModifier, false, false, WM_KEYDOWN, 0x1E},
        {Qt::Key_A, Qt::NoModifier, true, false, WM_KEYUP, 0x1E | KF_REPEAT | KF_UP},
        {Qt::Key_A, Qt::AltModifier, true, false, WM_SYSKEYUP,
         0x1E | KF_ALTDOWN | KF_REPEAT | KF_UP},
    };
    for (const Case& c : cases) {
        const KeyMessage m = KeyMessageFromQt(c.key, c.modifiers, 38, c.autoRepeat, c.release);
        EXPECT_EQ(m.message, c.message) << c.key;
        EXPECT_EQ(LOWORD(m.lParam), 1);
        EXPECT_EQ(HIWORD(m.lParam), c.flags) << c.key;
    }
    // With a native key code of 0, a plain press carries no scan code and no flags in the high
    // word.
    EXPECT_EQ(HIWORD(KeyMessageFromQt(Qt::Key_A, Qt::NoModifier, 0, false, false).lParam), 0);
}

TEST(QtInput, MouseFlagsFollowButtonsAndModifiers) {
    // Each button, Shift and Control become MK_ bits; Alt adds none, so with no buttons the result
    // is 0.
    EXPECT_EQ(MouseFlagsFromQt(Qt::LeftButton | Qt::MiddleButton, Qt::ShiftModifier),
              WPARAM{MK_LBUTTON | MK_MBUTTON | MK_SHIFT});
    EXPECT_EQ(MouseFlagsFromQt(Qt::RightButton, Qt::ControlModifier),
              WPARAM{MK_RBUTTON | MK_CONTROL});
    EXPECT_EQ(MouseFlagsFromQt(Qt::NoButton, Qt::AltModifier), WPARAM{0});
}

TEST(QtCursor, MasksBecomeQtBitmapAndMask) {
    ASSERT_NE(AfxGetDisplay(), nullptr);  // bitmaps need the application object
    // One pixel of each kind: screen kept, black, white, inverted.
    CursorObject cursor;
    // The pixels, as (and, xor) pairs, are (1,0) screen kept, (0,0) black, (0,1) white and (1,1)
    // inverted. The mask is set where AND is 0 (x = 1, 2), and the bitmap is set for black (x = 1)
    // and inverted (x = 3).
    ASSERT_TRUE(ParseCursorText("size 4 1\nhotspot 2 0\nand\n1001\nxor\n0011\n", &cursor));
    const QCursor qt = QtCursorFrom(&cursor);
    EXPECT_EQ(qt.hotSpot(), QPoint(2, 0));
    const QImage bitmap = qt.bitmap().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage mask = qt.mask().toImage().convertToFormat(QImage::Format_RGB32);
    // color1 (a set bit) is black in a QBitmap's image.
    auto set = [](const QImage& image, int x) { return (image.pixel(x, 0) & 0xFFFFFF) == 0; };
    const bool expectedBitmap[] = {false, true, false, true};
    const bool expectedMask[] = {false, true, true, false};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(set(bitmap, x), expectedBitmap[x]) << x;
        EXPECT_EQ(set(mask, x), expectedMask[x]) << x;
    }
}

TEST(QtCursor, InvisibleCursorShowsNothing) {
    ASSERT_NE(AfxGetDisplay(), nullptr);
    // Every pixel of the 32 by 32 mask must read non-black, meaning clear, so that no pixel of
    // this cursor is drawn; a null cursor becomes Qt's BlankCursor instead of a bitmap.
    const QCursor qt = QtCursorFrom(LoadCursorResource(129));
    ASSERT_EQ(qt.shape(), Qt::BitmapCursor);
    const QImage mask = qt.mask().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(mask.size(), QSize(32, 32));
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x)
            ASSERT_NE(mask.pixel(x, y) & 0xFFFFFF, 0u) << x << "," << y;
    }
    EXPECT_EQ(QtCursorFrom(nullptr).shape(), Qt::BlankCursor);
}

}  // namespace
