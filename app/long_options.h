// The long options: how the program runs under a screen-saver daemon (XScreenSaver's --root and
// --window-id), from an idle watcher (--full-screen), and the settings one run may override.
//
// They apply only when argument 1 is one of them (it begins with "--", or is the daemon's
// single-dash -root or -window-id); any other argument 1 is a switch as before.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/win_types.h"
#include "settings/saver_settings.h"
#include "settings/setting_table.h"

enum LongOptionsMode {
    LONG_MODE_ROOT,         // --root: into $XSCREENSAVER_WINDOW or the root window, as full screen
    LONG_MODE_WINDOW_ID,    // --window-id ID: into that window, as the preview
    LONG_MODE_FULL_SCREEN,  // --full-screen: the full-screen show of its own window
    LONG_MODE_HELP,         // --help: the usage on standard output
    LONG_MODE_VERSION,      // --version
    LONG_MODE_ERROR,        // a bad option or value; error holds the line to print
};

// Settings given on the command line; each given one replaces the file's value for this run.
struct SettingsOverrides {
    SaverSettings values;                  // the given settings' values (a folder ends in '/')
    std::vector<const SettingRow*> given;  // rows of the settings table

    bool Gives(const SettingRow& row) const;
};

struct LongOptions {
    LongOptionsMode mode = LONG_MODE_ERROR;
    std::uint32_t windowId = 0;  // LONG_MODE_WINDOW_ID
    SettingsOverrides overrides;
    std::string error;  // LONG_MODE_ERROR: one line, without the program's name
};

// True when argument 1 of this command line is a long option.
bool StartsWithLongOption(int argc, const char* const* argv);

// Reads arguments 1 to argc - 1 as long options. --help and --version win over everything but
// an error before them; --window-id wins over --root.
LongOptions ParseLongOptions(int argc, const char* const* argv);

// An X window id: decimal, or hexadecimal after 0x; 0 for anything else, for 0 itself and for
// numbers beyond 32 bits.
std::uint32_t ParseWindowId(const char* text);

// The settings with the overrides applied.
SaverSettings ApplyOverrides(SaverSettings settings, const SettingsOverrides& overrides);

// The text of --help.
const char* LongOptionsUsage();
