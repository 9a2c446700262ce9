/*
 * Finds the settings file beside the running program and reads each key of its section into a
 * SaverSettings record, turning the text into numbers, a color and flags; a missing key takes the
 * default passed with it.
 */
#include "app/saver_settings.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/module_path.h"
#include "platform/profile.h"

namespace {

// One value buffer serves every key; a fetch of size 259 leaves room for 258 bytes.
constexpr DWORD kValueFetchSize = 259;

struct ValueBuffer {
    char text[MAX_PATH] = {};
};

// Every Fetch writes into the same buffer, so each value is turned into its field before the next
// key is read.
const char* Fetch(ValueBuffer& buffer, const char* key, const char* defaultText, const char* path) {
    GetPrivateProfileStringA(SETTINGS_SECTION, key, defaultText, buffer.text, kValueFetchSize,
                             path);
    return buffer.text;
}

COLORREF ParseColor(const char* text) {
    unsigned int color = 0;
    // At most six hex digits are read; on text that is not hex, the color stays 0.
    std::sscanf(text, "%06X", &color);
    return color;
}

bool ParseFlag(const char* text) {
    // Only a leading '1' is true; "yes", "true" or "2" read as false.
    return text[0] == '1';
}

}  // namespace

CString GetSettingsFilePath() {
    std::string path(MAX_PATH, '\0');
    DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length >= path.size()) {  // a longer path: ask again with room for all of it
        path.resize(length);
        length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    }
    if (length == 0 || length >= path.size())
        return CString();
    path.resize(length);
    // With no '/' in the path, rfind gives npos, npos + 1 is 0, and only the file name remains.
    path.resize(path.rfind('/') + 1);
    path += SETTINGS_FILE_NAME;
    return CString(std::move(path));
}

SaverSettings ReadSaverSettings(const char* path) {
    SaverSettings settings;
    ValueBuffer buffer;
    settings.imagePath = Fetch(buffer, SETTINGS_KEY_IMAGE_PATH, "", path);
    settings.waitSec = std::atoi(Fetch(buffer, SETTINGS_KEY_WAIT_SEC, "2", path));
    settings.dispMode = std::atoi(Fetch(buffer, SETTINGS_KEY_DISP_MODE, "0", path));
    settings.dispTurn = std::atoi(Fetch(buffer, SETTINGS_KEY_DISP_TURN, "0", path));
    settings.bgColor = ParseColor(Fetch(buffer, SETTINGS_KEY_BG_COLOR, "000000", path));
    settings.gif = ParseFlag(Fetch(buffer, SETTINGS_KEY_GIF, "0", path));
    settings.info = ParseFlag(Fetch(buffer, SETTINGS_KEY_INFO, "0", path));
    return settings;
}
