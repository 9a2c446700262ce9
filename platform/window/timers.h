// Timers: each running timer belongs to a window (or to no window) and arrives as WM_TIMER when
// the queue holds nothing else: after posted messages, the quit message and painting. A timer that
// elapses again before its WM_TIMER was retrieved still gives one WM_TIMER.
// The display (platform/window/display.h) measures the time.
#pragma once

#include "platform/base/win_types.h"
#include "platform/window/messages.h"

using TIMERPROC = void (*)(HWND window, UINT message, UINT_PTR id, DWORD time);

inline constexpr UINT USER_TIMER_MINIMUM = 0x0000000A;
inline constexpr UINT USER_TIMER_MAXIMUM = 0x7FFFFFFF;

// Starts (or restarts) timer id of window every elapse milliseconds, clamped to
// USER_TIMER_MINIMUM .. USER_TIMER_MAXIMUM. With a null window the id is ignored and a new one
// returned. Returns the id (1 for id 0 on a window), or 0 when the window does not exist or no
// display can time it.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc);
// Stops the timer and drops its pending WM_TIMER; FALSE when there was no such timer.
BOOL KillTimer(HWND window, UINT_PTR id);
