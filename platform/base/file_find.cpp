#include "platform/base/file_find.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <string>
#include <string_view>

namespace {

struct FolderSearch {
    DIR* folder;
    std::string namePattern;
    bool matchesAll;  // "*" or "*.*": no need to look at the names
};

// Bytes of the character that starts at offset at: a UTF-8 lead byte and its continuation bytes.
std::size_t CharacterLength(std::string_view name, std::size_t at) {
    std::size_t length = 1;
    if (static_cast<unsigned char>(name[at]) < 0xC0)
        return length;
    while (length < 4 && at + length < name.size() &&
           (static_cast<unsigned char>(name[at + length]) & 0xC0) == 0x80) {
        ++length;
    }
    return length;
}

// '*' and '?' matching in one pass, going back only to the last '*' on a mismatch.
bool MatchesWildcards(std::string_view pattern, std::string_view name) {
    constexpr std::size_t kNone = std::string_view::npos;
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t starP = kNone;
    std::size_t starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            n += CharacterLength(name, n);
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
        } else if (starP != kNone) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool MatchesName(std::string_view pattern, std::string_view name) {
    if (MatchesWildcards(pattern, name))
        return true;
    return pattern.ends_with(".*") && MatchesWildcards(pattern.substr(0, pattern.size() - 2), name);
}

DWORD AttributesOfMode(mode_t mode) {
    if (S_ISDIR(mode))
        return FILE_ATTRIBUTE_DIRECTORY;
    return S_ISREG(mode) ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_DEVICE;
}

// Only links and entries of unknown type need a stat; a link counts as what it points to.
DWORD EntryAttributes(DIR* folder, const dirent* entry) {
    switch (entry->d_type) {
        case DT_DIR:
            return FILE_ATTRIBUTE_DIRECTORY;
        case DT_REG:
            return FILE_ATTRIBUTE_NORMAL;
        case DT_LNK:
        case DT_UNKNOWN:
            break;
        default:
            return FILE_ATTRIBUTE_DEVICE;
    }
    struct stat status;
    if (fstatat(dirfd(folder), entry->d_name, &status, 0) != 0)
        return FILE_ATTRIBUTE_DEVICE;
    return AttributesOfMode(status.st_mode);
}

bool NextMatch(FolderSearch& search, WIN32_FIND_DATAA* data) {
    while (const dirent* entry = readdir(search.folder)) {
        if (!search.matchesAll && !MatchesName(search.namePattern, entry->d_name))
            continue;
        data->dwFileAttributes = EntryAttributes(search.folder, entry);
        data->cFileName = entry->d_name;
        return true;
    }
    return false;
}

}  // namespace

HANDLE FindFirstFile(const char* pattern, WIN32_FIND_DATAA* data) {
    if (!pattern || !data)
        return INVALID_HANDLE_VALUE;
    std::string_view text(pattern);
    std::size_t slash = text.rfind('/');
    std::string folderName = slash == text.npos ? "." : std::string(text.substr(0, slash + 1));
    DIR* folder = opendir(folderName.c_str());
    if (!folder)
        return INVALID_HANDLE_VALUE;
    std::string_view namePattern = text.substr(slash + 1);
    bool matchesAll = namePattern == "*" || namePattern == "*.*";
    auto* search = new FolderSearch{folder, std::string(namePattern), matchesAll};
    if (!NextMatch(*search, data)) {
        FindClose(search);
        return INVALID_HANDLE_VALUE;
    }
    return search;
}

BOOL FindNextFile(HANDLE search, WIN32_FIND_DATAA* data) {
    if (!search || search == INVALID_HANDLE_VALUE || !data)
        return FALSE;
    return NextMatch(*static_cast<FolderSearch*>(search), data) ? TRUE : FALSE;
}

BOOL FindClose(HANDLE search) {
    if (!search || search == INVALID_HANDLE_VALUE)
        return FALSE;
    auto* folderSearch = static_cast<FolderSearch*>(search);
    closedir(folderSearch->folder);
    delete folderSearch;
    return TRUE;
}
