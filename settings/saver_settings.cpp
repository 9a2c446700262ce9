#include "settings/saver_settings.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/base/module_path.h"
#include "platform/base/profile.h"
#include "settings/setting_table.h"

namespace {

constexpr char kFileName[] = "slidora.ini";
constexpr char kFolderName[] = "slidora";  // in the user's configuration folder
constexpr char kSection[] = "Slidora";

// One value buffer serves every key but the folder; a fetch of size 259 leaves room for 258 bytes.
constexpr DWORD kValueFetchSize = 259;

struct ValueBuffer {
    char text[MAX_PATH] = {};
};

const char* Fetch(ValueBuffer& buffer, const char* key, const char* defaultText, const char* path) {
    GetPrivateProfileStringA(kSection, key, defaultText, buffer.text, kValueFetchSize, path);
    return buffer.text;
}

// The whole value, however long: the buffer grows until the value leaves room to spare.
CString FetchWhole(const char* key, const char* defaultText, const char* path) {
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

// A number as atoi reads it, taken into the row's range: one too large for a long is its end.
int NumberInRange(const SettingRow& row, const char* text) {
    return static_cast<int>(std::clamp<long>(std::strtol(text, nullptr, 10), row.low, row.high));
}

// A value from the file, or a row's default text, into the record.
void SetFromText(SaverSettings& settings, const SettingRow& row, const char* text) {
    const auto set = [&settings, &row, text]<typename T>(T SaverSettings::*member) {
        if constexpr (std::is_same_v<T, CString>)
            settings.*member = text;
        else if constexpr (std::is_same_v<T, int>)
            settings.*member =
                row.kind == SETTING_NUMBER_MENU ? NumberInRange(row, text) : std::atoi(text);
        else if constexpr (std::is_same_v<T, COLORREF>)
            settings.*member = ParseSettingsColor(text);
        else
            settings.*member = text[0] == '1';
    };
    std::visit(set, row.field);
}

}  // namespace

CString FormatSettingNumber(int value) {
    CString text;
    text.Format("%d", value);
    return text;
}

CString SettingValueText(const SaverSettings& settings, const SettingRow& row) {
    const auto text = [&settings]<typename T>(T SaverSettings::*member) -> CString {
        if constexpr (std::is_same_v<T, CString>)
            return settings.*member;
        else if constexpr (std::is_same_v<T, int>)
            return FormatSettingNumber(settings.*member);
        else if constexpr (std::is_same_v<T, COLORREF>)
            return FormatSettingsColor(settings.*member);
        else
            return settings.*member ? "1" : "0";
    };
    return std::visit(text, row.field);
}

void SaverSettingsTexts::Set(const SettingRow& row, CString text) {
    for (auto& [held, value] : texts_) {
        if (held == &row) {
            value = std::move(text);
            return;
        }
    }
    texts_.emplace_back(&row, std::move(text));
}

const CString* SaverSettingsTexts::Find(const SettingRow& row) const {
    for (const auto& [held, value] : texts_) {
        if (held == &row)
            return &value;
    }
    return nullptr;
}

SaverSettings::SaverSettings() {
    for (const SettingRow& row : kSettingTable)
        SetFromText(*this, row, row.defaultText);
}

namespace {

// The program's folder under the user's base folder named by the XDG variable, or under
// `underHome` of the home folder when the variable is unset, empty or not absolute; with a
// trailing '/', empty when there is no home either.
std::string UserFolder(const char* variable, const char* underHome) {
    std::string base;
    if (const char* xdg = std::getenv(variable); xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') {
            const passwd* user = getpwuid(geteuid());
            home = user ? user->pw_dir : nullptr;
        }
        if (!home || home[0] != '/')
            return "";
        base = std::string(home) + "/" + underHome;
    }
    if (base.back() != '/')
        base += '/';
    return base + kFolderName + "/";
}

}  // namespace

CString GetSettingsFilePath() {
    const std::string program = RunningProgramPath();
    return program.empty() ? CString() : SettingsFilePathFor(program.c_str());
}

CString SettingsFilePathFor(const char* programPath) {
    std::string folder = programPath ? programPath : "";
    folder.resize(folder.rfind('/') == std::string::npos ? 0 : folder.rfind('/') + 1);
    if (!folder.empty() && !folder.starts_with("/usr/") && access(folder.c_str(), W_OK) == 0)
        return CString(folder + kFileName);
    const std::string config = UserFolder("XDG_CONFIG_HOME", ".config");
    return config.empty() ? CString() : CString(config + kFileName);
}

std::string UserStateFolder() {
    return UserFolder("XDG_STATE_HOME", ".local/state");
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

std::vector<std::string> SystemSettingsFilePaths() {
    const char* dirs = std::getenv("XDG_CONFIG_DIRS");
    std::string list = dirs && dirs[0] ? dirs : "/etc/xdg";
    std::vector<std::string> paths;
    for (std::size_t start = 0; start <= list.size();) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        std::string folder = list.substr(start, end - start);
        if (folder.starts_with('/')) {
            if (folder.back() != '/')
                folder += '/';
            paths.push_back(folder + kFolderName + "/" + kFileName);
        }
        start = end + 1;
    }
    return paths;
}

// A missing key reads as the text of its default, so it goes through the same conversion as a
// value from the file. The files lie over each other key by key: each one's value is the default
// of the one above it, the user's file on top.
SaverSettings ReadSaverSettings(const char* path) {
    std::vector<std::string> files = SystemSettingsFilePaths();
    std::reverse(files.begin(), files.end());
    files.emplace_back(path ? path : "");
    SaverSettings settings;
    ValueBuffer buffer;
    for (const SettingRow& row : kSettingTable) {
        CString text = row.defaultText;
        for (const std::string& file : files) {
            if (row.kind == SETTING_FOLDER)
                text = FetchWhole(row.key, text, file.c_str());
            else
                text = Fetch(buffer, row.key, text, file.c_str());
        }
        SetFromText(settings, row, text);
    }
    return settings;
}

BOOL WriteSaverSettingsTexts(const char* path, const SaverSettingsTexts& texts) {
    std::vector<ProfileEntry> entries;
    for (const SettingRow& row : kSettingTable) {
        if (const CString* value = texts.Find(row))
            entries.push_back({row.key, *value});
    }
    if (!CreateSettingsFolder(path))
        return FALSE;
    return WritePrivateProfileEntries(kSection, entries.data(), entries.size(), path);
}
