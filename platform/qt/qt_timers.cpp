/*
 * Runs one repeating precise QTimer per key and reports each timeout to the core; starting a key
 * that is already running replaces its old timer, which stops it when destroyed.
 */
#include "platform/qt/qt_timers.h"

#include "platform/window/display.h"

bool QtTimers::Start(std::uint64_t key, UINT milliseconds) {
    auto timer = std::make_unique<QTimer>();
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(static_cast<int>(std::min<UINT>(milliseconds, 0x7FFFFFFF)));
    QObject::connect(timer.get(), &QTimer::timeout, [key] { DisplayTimerElapsed(key); });
    timer->start();
    timers_[key] = std::move(timer);
    return true;
}
