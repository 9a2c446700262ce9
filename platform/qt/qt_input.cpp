/*
 * Translates Qt key codes and mouse state into the virtual-key codes, key-message parameters and
 * MK_ flags of window messages. Digits, letters and function keys come from ranges, since Qt gives
 * digits and letters the same codes as the virtual keys and numbers F1 to F24 in one run as they
 * do; other keys come from two tables, the keypad one searched first when the keypad modifier is
 * set. KeyMessageFromQt builds on VirtualKeyFromQt and adds the message kind and the lParam bits.
 */
#include "platform/qt/qt_input.h"

namespace {

constexpr UINT kUnmappedKey = 0xFF;

struct KeyPair {
    int qt;
    UINT vk;
};

// Keys whose code does not follow from a range. Shifted digits and punctuation give the code of
// their key on a US keyboard.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_Print, VK_SNAPSHOT},
    {Qt::Key_Home, VK_HOME},
    {Qt::Key_End, VK_END},
    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},
    {Qt::Key_AltGr, VK_MENU},
    {Qt::Key_Meta, VK_LWIN},
    {Qt::Key_Super_L, VK_LWIN},
    {Qt::Key_Super_R, VK_RWIN},
    {Qt::Key_Menu, VK_APPS},
    {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL},
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_Semicolon, VK_OEM_1},
    {Qt::Key_Colon, VK_OEM_1},
    {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Plus, VK_OEM_PLUS},
    {Qt::Key_Comma, VK_OEM_COMMA},
    {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS},
    {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD},
    {Qt::Key_Greater, VK_OEM_PERIOD},
    {Qt::Key_Slash, VK_OEM_2},
    {Qt::Key_Question, VK_OEM_2},
    {Qt::Key_QuoteLeft, VK_OEM_3},
    {Qt::Key_AsciiTilde, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4},
    {Qt::Key_BraceLeft, VK_OEM_4},
    {Qt::Key_Backslash, VK_OEM_5},
    {Qt::Key_Bar, VK_OEM_5},
    {Qt::Key_BracketRight, VK_OEM_6},
    {Qt::Key_BraceRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7},
    {Qt::Key_QuoteDbl, VK_OEM_7},
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
};

// Consulted only with the keypad modifier and before kKeys, so keypad Plus gives VK_ADD rather
// than the VK_OEM_PLUS of the main keyboard; keypad keys not listed here fall through to kKeys.
constexpr KeyPair kKeypadKeys[] = {
    {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Plus, VK_ADD},     {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Period, VK_DECIMAL},    {Qt::Key_Slash, VK_DIVIDE}, {Qt::Key_Enter, VK_RETURN},
};

// Linear search from begin to end; returns 0 when the key is absent, which callers read as not
// found because no entry maps to 0.
UINT Lookup(const KeyPair* begin, const KeyPair* end, int key) {
    for (const KeyPair* pair = begin; pair != end; ++pair) {
        if (pair->qt == key)
            return pair->vk;
    }
    return 0;
}

}  // namespace

UINT VirtualKeyFromQt(int key, Qt::KeyboardModifiers modifiers) {
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        // Keypad digits map onto VK_NUMPAD0 to VK_NUMPAD9, e.g. Key_7 with the keypad modifier
        // gives VK_NUMPAD0 + 7; main-row digits keep Qt's code, which is also their virtual-key
        // code.
        return keypad ? VK_NUMPAD0 + (key - Qt::Key_0) : static_cast<UINT>(key);
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<UINT>(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F1 + (key - Qt::Key_F1);
    if (keypad) {
        if (UINT vk = Lookup(std::begin(kKeypadKeys), std::end(kKeypadKeys), key))
            return vk;
    }
    if (UINT vk = Lookup(std::begin(kKeys), std::end(kKeys), key))
        return vk;
    return kUnmappedKey;
}

KeyMessage KeyMessageFromQt(int key, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode,
                            bool autoRepeat, bool release) {
    const UINT vk = VirtualKeyFromQt(key, modifiers);
    // Testing the key as well makes the Alt key's own press and release system messages whatever
    // the modifier state says.
    const bool alt = modifiers.testFlag(Qt::AltModifier) || key == Qt::Key_Alt;
    const bool system = alt || vk == VK_F10;
    // X11 key codes of the usual keyboards are the PC scan codes plus 8.
    UINT flags = nativeScanCode >= 8 ? (nativeScanCode - 8) & 0xFF : 0;
    if (alt)
        flags |= KF_ALTDOWN;
    // The high-word bit KF_REPEAT marks the key as down before this message, which a release
    // always is.
    if (autoRepeat || release)
        flags |= KF_REPEAT;
    if (release)
        flags |= KF_UP;
    UINT message =
        release ? (system ? WM_SYSKEYUP : WM_KEYUP) : (system ? WM_SYSKEYDOWN : WM_KEYDOWN);
    // Example: Alt+F4 pressed with native code 70 gives WM_SYSKEYDOWN, VK_F4 and lParam with
    // repeat count 1 and high word 62 | KF_ALTDOWN.
    return KeyMessage{message, vk, MAKELPARAM(1, static_cast<int>(flags))};
}

// Only the left, right and middle buttons and Shift and Control are carried; other buttons and Alt
// leave no flag.
WPARAM MouseFlagsFromQt(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    WPARAM flags = 0;
    if (buttons.testFlag(Qt::LeftButton))
        flags |= MK_LBUTTON;
    if (buttons.testFlag(Qt::RightButton))
        flags |= MK_RBUTTON;
    if (buttons.testFlag(Qt::MiddleButton))
        flags |= MK_MBUTTON;
    if (modifiers.testFlag(Qt::ShiftModifier))
        flags |= MK_SHIFT;
    if (modifiers.testFlag(Qt::ControlModifier))
        flags |= MK_CONTROL;
    return flags;
}
