// The show as the program runs it full screen, on the Qt display of the X server in DISPLAY, with
// the settings set in code; it tells on standard output what it does, one line each, with the
// moment on the steady clock (milliseconds, which every process of the machine shares):
//   tick <ms>    the interval's timer fired: the next picture comes
//   frame <ms>   a frame asked for is due, and is drawn (a moving show)
//   paint <ms>   the window painted (and so presented) what it drew
// Run by motion_bench in a process of its own, so that its processor time and memory are its own.
#pragma once

#include "settings/saver_settings.h"

// Runs the show over the folder until the process is ended; its exit code, or 3 when the window
// could not be made. quiet: tells nothing, for measures that would count the telling.
int RunReportingShow(const SaverSettings& settings, bool quiet);
