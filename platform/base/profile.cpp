/*
 * Implements the private-profile calls on top of the text rules of profile_text, whole-file reads
 * and atomic replacement. Reads go through ReadProfileFile, which tells a missing file apart from
 * one that cannot be read. Writes apply every entry, in order, to one copy of the text in memory.
 * The file is replaced only once, after the last entry has been applied.
 */
#include "platform/base/profile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/file_replace.h"
#include "platform/base/profile_text.h"
#include "platform/base/regular_file.h"

namespace {

// A settings file is a few hundred bytes; anything far larger is not one we should load.
constexpr std::size_t kMaxProfileBytes = 16 << 20;

enum class ReadResult { kRead, kMissing, kUnreadable };

ReadResult ReadProfileFile(const char* path, std::string& text) {
    if (ReadRegularFile(path, kMaxProfileBytes, text))
        return ReadResult::kRead;
    // ReadRegularFile leaves errno set when it fails, so only ENOENT marks a missing file; any
    // other error, EFBIG past kMaxProfileBytes included, counts as unreadable.
    return errno == ENOENT ? ReadResult::kMissing : ReadResult::kUnreadable;
}

}  // namespace

DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* defaultText,
                               char* buffer, DWORD size, const char* path) {
    if (!buffer || size == 0)
        return 0;
    std::string text;
    std::string_view value = defaultText ? defaultText : "";
    if (section && key && path && ReadProfileFile(path, text) == ReadResult::kRead) {
        if (auto found = FindProfileValue(text, section, key))
            value = *found;
    }
    // Cuts the value at an embedded zero so that the returned count matches the C string the
    // caller sees.
    value = value.substr(0, value.find('\0'));
    // size is at least 1 here, so size - 1 cannot wrap; e.g. the value "hello" with size 4 copies
    // "hel" and returns 3.
    std::size_t count = std::min<std::size_t>(value.size(), size - 1);
    if (count > 0)
        std::memmove(buffer, value.data(), count);
    buffer[count] = '\0';
    return static_cast<DWORD>(count);
}

BOOL WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                const char* path) {
    const ProfileEntry entry{key, value};
    return WritePrivateProfileEntries(section, &entry, 1, path);
}

BOOL WritePrivateProfileEntries(const char* section, const ProfileEntry* entries, std::size_t count,
                                const char* path) {
    if (!section || !entries || !path || !*path) {
        errno = EINVAL;
        return FALSE;
    }
    std::string text;
    // A missing file starts as empty text, so the write creates it; only a file that cannot be
    // read stops the write here.
    if (ReadProfileFile(path, text) == ReadResult::kUnreadable)
        return FALSE;
    for (std::size_t i = 0; i < count; ++i) {
        std::optional<std::string> updated;
        if (entries[i].key && entries[i].value)
            updated = SetProfileValue(text, section, entries[i].key, entries[i].value);
        if (!updated) {
            errno = EINVAL;
            return FALSE;
        }
        text = std::move(*updated);
    }
    return ReplaceFileContents(path, text) ? TRUE : FALSE;
}
