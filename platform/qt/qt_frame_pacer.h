// Frames at the screen's refresh rate for one window: each request gives one DisplayFrameDue,
// one refresh period after the last one given (at once when that is past), so that a frame's
// own drawing time does not stretch the period. Qt's own update request runs at a fixed 5 ms
// where the X server reports no refresh rate (Xvfb, VNC), which would draw frames no screen
// shows.
#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include "platform/window/messages.h"

class QtFramePacer {
public:
    explicit QtFramePacer(HWND window);

    void Request();

private:
    // The primary screen's refresh period in milliseconds; 60 Hz when it reports none.
    static double PeriodMs();

    HWND window_;
    QTimer timer_;
    QElapsedTimer clock_;
    double lastDueMs_ = -1e9;
};
