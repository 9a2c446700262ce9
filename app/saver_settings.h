// The saver's settings record and the settings file it is read from.
//
// The file is slidora.ini beside the program, section [Slidora]. The settings dialog writes the
// keys ImagePath, WaitSec, DispMode, DispTurn and BGColor back with WritePrivateProfileStringA;
// Gif and Info are only ever set by hand.
#pragma once

#include "platform/cstring.h"
#include "platform/win_types.h"

inline constexpr int DISP_MODE_CENTER = 0;
inline constexpr int DISP_MODE_RANDOM = 1;
inline constexpr int DISP_TURN_ASCENDING = 0;
inline constexpr int DISP_TURN_RANDOM = 1;

inline constexpr char SETTINGS_FILE_NAME[] = "slidora.ini";
inline constexpr char SETTINGS_SECTION[] = "Slidora";
inline constexpr char SETTINGS_KEY_IMAGE_PATH[] = "ImagePath";
inline constexpr char SETTINGS_KEY_WAIT_SEC[] = "WaitSec";
inline constexpr char SETTINGS_KEY_DISP_MODE[] = "DispMode";
inline constexpr char SETTINGS_KEY_DISP_TURN[] = "DispTurn";
inline constexpr char SETTINGS_KEY_BG_COLOR[] = "BGColor";
inline constexpr char SETTINGS_KEY_GIF[] = "Gif";
inline constexpr char SETTINGS_KEY_INFO[] = "Info";

// A plain value record; the defaults are those of a missing settings file.
struct SaverSettings {
    CString imagePath;  // picture folder, normally ending in '/'; empty: none chosen
    int waitSec = 2;    // seconds per picture
    int dispMode = DISP_MODE_CENTER;
    int dispTurn = DISP_TURN_ASCENDING;
    COLORREF bgColor = RGB(0, 0, 0);  // read from six hex digits BBGGRR
    bool gif = false;                 // list GIF files too
    bool info = false;                // draw the information line
};

// The program's folder followed by slidora.ini; never cut, however long. Empty when the
// program's own path cannot be found.
CString GetSettingsFilePath();

// Reads the settings file at path; anything missing or unreadable gives its default. Values are
// fetched into a buffer of 259 bytes, so each is cut to 258 bytes. Never writes.
SaverSettings ReadSaverSettings(const char* path);
