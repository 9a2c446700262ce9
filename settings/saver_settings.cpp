#include "settings/saver_settings.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>

#include "platform/base/module_path.h"
#include "platform/base/profile.h"

namespace {

constexpr char kFileName[] = "slidora.ini";
constexpr char kFolderName[] = "slidora";  // in the user's configuration folder
constexpr char kSection[] = "Slidora";
constexpr char kKeyImagePath[] = "ImagePath";
constexpr char kKeyWaitSec[] = "WaitSec";
constexpr char kKeyDispMode[] = "DispMode";
constexpr char kKeyDispTurn[] = "DispTurn";
constexpr char kKeyBgColor[] = "BGColor";
constexpr char kKeyGif[] = "Gif";
constexpr char kKeyInfo[] = "Info";

// One value buffer serves every key but the folder; a fetch of size 259 leaves room for 258 bytes.
constexpr DWORD kValueFetchSize = 259;

struct ValueBuffer {
    char text[MAX_PATH] = {};
};

const char* Fetch(ValueBuffer& buffer, const char* key, const CString& defaultText,
                  const char* path) {
    GetPrivateProfileStringA(kSection, key, defaultText, buffer.text, kValueFetchSize, path);
    return buffer.text;
}

// The whole value, however long: the buffer grows until the value leaves room to spare.
CString FetchWhole(const char* key, const CString& defaultText, const char* path) {
    std::string value(kValueFetchSize, '\0');
    for (;;) {
        const auto size = static_cast<DWORD>(value.size());
        DWORD length =
            GetPrivateProfileStringA(kSection, key, defaultText, value.data(), size, path);
        if (length + 1 < size) {
            value.resize(length);
            return CString(std::move(value));
        }
        value.resize(value.size() * 2);
    }
}

CString FormatInt(int value) {
    CString text;
    text.Format("%d", value);
    return text;
}

CString FormatFlag(bool value) {
    return value ? "1" : "0";
}

COLORREF ParseColor(const char* text) {
    unsigned int color = 0;
    std::sscanf(text, "%06X", &color);
    return color;
}

bool ParseFlag(const char* text) {
    return text[0] == '1';
}

}  // namespace

CString FormatSettingsColor(COLORREF color) {
    CString text;
    text.Format("%06X", static_cast<unsigned int>(color));
    return text;
}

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
    return SettingsFilePathFor(path.c_str());
}

CString SettingsFilePathFor(const char* programPath) {
    std::string folder = programPath ? programPath : "";
    folder.resize(folder.rfind('/') == std::string::npos ? 0 : folder.rfind('/') + 1);
    if (!folder.empty() && !folder.starts_with("/usr/") && access(folder.c_str(), W_OK) == 0)
        return CString(folder + kFileName);
    std::string config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') {
        config = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') {
            const passwd* user = getpwuid(geteuid());
            home = user ? user->pw_dir : nullptr;
        }
        if (!home || home[0] != '/')
            return CString();
        config = std::string(home) + "/.config";
    }
    if (config.back() != '/')
        config += '/';
    return CString(config + kFolderName + "/" + kFileName);
}

BOOL CreateSettingsFolder(const char* path) {
    const std::filesystem::path folder = std::filesystem::path(path ? path : "").parent_path();
    if (folder.empty()) {
        errno = ENOENT;
        return FALSE;
    }
    std::error_code error, notFound;
    std::filesystem::create_directories(folder, error);
    if (std::filesystem::is_directory(folder, notFound))
        return TRUE;
    errno = error ? error.value() : ENOTDIR;  // a file where the folder should be
    return FALSE;
}

// A missing key reads as the text of its default, so it goes through the same conversion as a
// value from the file.
SaverSettings ReadSaverSettings(const char* path) {
    const SaverSettings defaults;
    SaverSettings settings;
    ValueBuffer buffer;
    settings.imagePath = FetchWhole(kKeyImagePath, defaults.imagePath, path);
    settings.waitSec = std::atoi(Fetch(buffer, kKeyWaitSec, FormatInt(defaults.waitSec), path));
    settings.dispMode = std::atoi(Fetch(buffer, kKeyDispMode, FormatInt(defaults.dispMode), path));
    settings.dispTurn = std::atoi(Fetch(buffer, kKeyDispTurn, FormatInt(defaults.dispTurn), path));
    settings.bgColor =
        ParseColor(Fetch(buffer, kKeyBgColor, FormatSettingsColor(defaults.bgColor), path));
    settings.gif = ParseFlag(Fetch(buffer, kKeyGif, FormatFlag(defaults.gif), path));
    settings.info = ParseFlag(Fetch(buffer, kKeyInfo, FormatFlag(defaults.info), path));
    return settings;
}

BOOL WriteSaverSettingsTexts(const char* path, const SaverSettingsTexts& texts) {
    const CString dispMode = FormatInt(texts.dispMode);
    const CString dispTurn = FormatInt(texts.dispTurn);
    const ProfileEntry entries[] = {
        {kKeyImagePath, texts.imagePath}, {kKeyWaitSec, texts.waitSec}, {kKeyDispMode, dispMode},
        {kKeyDispTurn, dispTurn},         {kKeyBgColor, texts.bgColor},
    };
    if (!CreateSettingsFolder(path))
        return FALSE;
    return WritePrivateProfileEntries(kSection, entries, std::size(entries), path);
}
