// The start mode, chosen from the first argument of the command line.
#pragma once

#include "platform/base/win_types.h"

enum SaverMode {
    SAVER_MODE_CONFIGURE,  // no argument, or the switch c: the settings dialog
    SAVER_MODE_PREVIEW,    // the switch p: a preview inside the window whose id is argument 2
    SAVER_MODE_RUN,        // the switch s: full screen
    SAVER_MODE_UNKNOWN,    // anything else: end at once
};

// What an unknown switch is told on standard error before the program ends.
inline constexpr char kSwitchUsageLine[] = "usage: slidora [/s | /p ID | /c] or slidora --help\n";

// TRUE when argument, after one leading '-' or '/' if there is one, starts with the letter
// of switchLetter, compared without case. Only that one character counts.
BOOL IsSwitch(const char* argument, const char* switchLetter);

// The mode for a command line of argc arguments (argument 0 is the program).
SaverMode DecideSaverMode(int argc, const char* const* argv);
