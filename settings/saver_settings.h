// The saver's settings record and the settings file it is kept in.
//
// The file is slidora.ini beside the program, or in the user's configuration folder when the
// program is installed where the user may not write (see SettingsFilePathFor). The settings dialog
// writes back the folder, the interval, the placement, the order and the colour, and the switches
// the user changed. Every key name, default and range lives in the settings table
// (setting_table.h) only.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/base/cstring.h"
#include "platform/base/win_types.h"
#include "settings/color_text.h"

// Where a picture is placed (dispMode); any other code puts it at the top-left corner too.
inline constexpr int DISP_MODE_CENTER = 0;
inline constexpr int DISP_MODE_RANDOM = 1;
inline constexpr int DISP_MODE_CORNER = 2;
inline constexpr int DISP_TURN_ASCENDING = 0;
inline constexpr int DISP_TURN_RANDOM = 1;
// Which monitors a full-screen show uses (monitors); any other code counts as the primary only.
inline constexpr int MONITORS_PRIMARY = 0;  // the primary monitor; the others stay the background
inline constexpr int MONITORS_EACH = 1;     // every monitor a picture of its own
inline constexpr int MONITORS_SAME = 2;     // the same picture on every monitor

// A plain value record.
struct SaverSettings {
    // Every setting at its default, as a missing file or key gives it.
    SaverSettings();

    CString imagePath;  // picture folder, normally ending in '/'; empty: none chosen
    int waitSec;        // seconds per picture
    int dispMode;
    int dispTurn;
    COLORREF bgColor;  // kept in the file as six hex digits BBGGRR
    bool gif;          // list GIF files too
    bool info;         // draw the information line
    bool fit;          // shrink a picture larger than the show area to fit inside it
    bool fullColor;    // read colour JPEGs at 24 bits instead of 128 colours
    bool rotate;       // turn a JPEG upright by its Exif orientation
    bool subFolders;   // list the folders below imagePath too
    bool webp;         // list WebP files too
    bool heif;         // list HEIC, HEIF and AVIF files too
    int fade;          // milliseconds the next picture fades in over the last; 0: a cut
    bool pan;          // move each picture slowly (zoom and drift) for its whole interval
    bool caption;      // caption each picture with the date it was taken and its folder
    bool resume;       // go on where the last show stopped, across runs
    int monitors;      // MONITORS_PRIMARY, MONITORS_EACH or MONITORS_SAME

    bool operator==(const SaverSettings&) const = default;
};

// The settings file of this program, as SettingsFilePathFor the running program decides; never
// cut, however long. Empty when the program's own path cannot be found.
CString GetSettingsFilePath();

// Where the settings of the program at programPath live. Beside the program when its folder is
// the user's own: writable, and not in the system's /usr tree (root may write there, yet a
// package's folder is no place for one user's settings). Otherwise
// $XDG_CONFIG_HOME/slidora/slidora.ini, or ~/.config/slidora/slidora.ini when that variable is
// unset, empty or not an absolute path. Empty when neither place can be found.
CString SettingsFilePathFor(const char* programPath);

// Where the show keeps what it remembers between runs: $XDG_STATE_HOME/slidora/, or
// ~/.local/state/slidora/ when that variable is unset, empty or not an absolute path; with a
// trailing '/'. Empty when neither can be found.
std::string UserStateFolder();

// Makes the folder of the settings file at path, with its missing parents, before a write (the
// configuration folder may not exist yet). TRUE when the folder exists afterwards; otherwise
// FALSE with errno telling why.
BOOL CreateSettingsFolder(const char* path);

// The distribution's settings files that lie under the user's: slidora/slidora.ini in each
// folder of $XDG_CONFIG_DIRS (a colon list, the first folder first; /etc/xdg when it is unset or
// empty), of which only absolute paths count.
std::vector<std::string> SystemSettingsFilePaths();

// Reads the settings file at path over the system's files (SystemSettingsFilePaths), key by key:
// a key in the file at path wins, then the first system file that has it, then the default;
// anything unreadable counts as missing. The folder is read whole; every other value is fetched
// into a buffer of 259 bytes, so it is cut to 258 bytes. Never writes.
SaverSettings ReadSaverSettings(const char* path);

struct SettingRow;

// What the settings dialog saves: for each setting it writes, the value as the file's text. A
// setting it holds no text for keeps its line (or its absence) as it is.
class SaverSettingsTexts {
public:
    // The row's text, replacing one set before.
    void Set(const SettingRow& row, CString text);
    // nullptr when none was set.
    const CString* Find(const SettingRow& row) const;

private:
    std::vector<std::pair<const SettingRow*, CString>> texts_;
};

// Writes the keys that texts holds, in the settings table's order, into the settings file at
// path, keeping every other line as it is. One replacement of the file, made with its folder when
// missing: FALSE, with the old file as it was and errno telling why, when any of them cannot be
// written.
BOOL WriteSaverSettingsTexts(const char* path, const SaverSettingsTexts& texts);
