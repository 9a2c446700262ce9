// Helpers for tests of the Qt display: the display is installed for the whole test program and
// closed before it ends.
#pragma once

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "platform/dialog/dialog.h"
#include "platform/window/wnd.h"

class QDialog;

// Logs every message that reaches it.
class RecorderWnd : public CWnd {
public:
    std::vector<MSG> seen;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        seen.push_back(MSG{m_hWnd, message, wParam, lParam, 0, POINT{0, 0}});
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<MSG> Seen(UINT message) const {
        std::vector<MSG> found;
        for (const MSG& msg : seen) {
            if (msg.message == message)
                found.push_back(msg);
        }
        return found;
    }
};

// Dispatches messages (waiting for the display as the loop does) until done() or the time limit;
// returns done().
bool PumpUntil(const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::milliseconds(3000));
// Dispatches what is there now, and what arrives within a short while.
void PumpAWhile(std::chrono::milliseconds span = std::chrono::milliseconds(100));

// The dialog of the core that is shown (a QDialog with the core's controls), or null.
QDialog* ShownDialog();

// Runs the dialog while a timer plays the steps; a step returns false to be tried again at the
// next tick. A script that stalls fails the test and is ended by cancelling whatever is open.
INT_PTR RunWithSteps(CDialog& dialog, std::vector<std::function<bool()>> steps);
