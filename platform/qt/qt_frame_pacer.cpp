/*
 * Times frames for one window with a single-shot precise timer measured against a monotonic clock;
 * the timeout stamps when the frame came due, then reports it to the core.
 */
#include "platform/qt/qt_frame_pacer.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "platform/window/display.h"

QtFramePacer::QtFramePacer(HWND window) : window_(window) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    clock_.start();
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        lastDueMs_ = static_cast<double>(clock_.nsecsElapsed()) / 1e6;
        DisplayFrameDue(window_);
    });
}

void QtFramePacer::Request() {
    // A request made while a frame is still pending joins that frame instead of adding one.
    if (timer_.isActive())
        return;
    const double now = static_cast<double>(clock_.nsecsElapsed()) / 1e6;
    // Example: with a 16.67 ms period, the last frame due at 100 ms and now at 110 ms, the wait is
    // 7 ms; the initial lastDueMs_ makes a first request fire at once.
    const double wait = std::max(0.0, lastDueMs_ + PeriodMs() - now);
    timer_.start(static_cast<int>(std::lround(wait)));
}

double QtFramePacer::PeriodMs() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal rate = screen ? screen->refreshRate() : 0;
    return 1000.0 / (rate >= 20 && rate <= 500 ? rate : 60);
}
