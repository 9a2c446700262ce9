// Qt input events as window messages: virtual-key codes, key flags, mouse state flags.
#pragma once

#include <Qt>

#include "platform/window/messages.h"

class QKeyEvent;

// The virtual-key code of a Qt key (with its modifiers, for the keypad); 0xFF for a key that has
// no code of its own (it still arrives as a key message).
UINT VirtualKeyFromQt(int key, Qt::KeyboardModifiers modifiers);

struct KeyMessage {
    UINT message;  // WM_KEYDOWN, WM_SYSKEYDOWN, WM_KEYUP or WM_SYSKEYUP
    WPARAM wParam;
    LPARAM lParam;
};
// A key press or release: a system key message while Alt is held (or for Alt itself) and for F10.
// lParam: repeat count 1; high word: scan code, KF_ALTDOWN, KF_REPEAT (auto-repeat, or always
// on release), KF_UP on release.
KeyMessage KeyMessageFromQt(int key, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode,
                            bool autoRepeat, bool release);

// MK_ flags of a mouse message from the buttons held and the modifiers.
WPARAM MouseFlagsFromQt(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
