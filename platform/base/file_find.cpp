#include "platform/base/file_find.h"

#include <dirent.h>
#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <wctype.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct FoundEntry {
    int rank;              // "." 0, ".." 1, every other name 2
    std::u32string order;  // the name's characters upper-cased: what the order compares
    std::string name;
    DWORD attributes;
};

// The matching entries of one folder, in the order they are handed out.
struct FolderSearch {
    std::vector<FoundEntry> entries;
    std::size_t next = 0;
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

// The code point of the UTF-8 character at `at`, which is `length` bytes long; a byte that is not
// valid UTF-8 stands for itself.
char32_t CodePoint(std::string_view name, std::size_t at, std::size_t length) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(name[at + i]); };
    if (length == 1)
        return byte(0);
    char32_t code = byte(0) & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i)
        code = (code << 6) | (byte(i) & 0x3F);
    return code;
}

// Upper case by the Unicode tables, whatever the program's own locale.
char32_t UpperCase(char32_t code) {
    static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    if (code < 0x80 || !unicode)
        return code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code;
    return static_cast<char32_t>(towupper_l(static_cast<wint_t>(code), unicode));
}

std::u32string OrderKey(std::string_view name) {
    std::u32string key;
    key.reserve(name.size());
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t length = CharacterLength(name, at);
        key.push_back(UpperCase(CodePoint(name, at, length)));
        at += length;
    }
    return key;
}

// A folder's names in ascending order of their upper-cased characters, code point by code
// point, as a file system that keeps its folders sorted hands them out; "." and ".." first. Names
// that differ only in case follow their bytes, so the order never depends on the folder.
int Rank(std::string_view name) {
    return name == "." ? 0 : name == ".." ? 1 : 2;
}

bool ComesBefore(const FoundEntry& a, const FoundEntry& b) {
    if (a.rank != b.rank)
        return a.rank < b.rank;
    if (a.order != b.order)
        return a.order < b.order;
    return a.name < b.name;
}

std::vector<FoundEntry> MatchingEntries(DIR* folder, std::string_view namePattern) {
    const bool matchesAll = namePattern == "*" || namePattern == "*.*";
    std::vector<FoundEntry> entries;
    while (const dirent* entry = readdir(folder)) {
        if (!matchesAll && !MatchesName(namePattern, entry->d_name))
            continue;
        entries.push_back({Rank(entry->d_name), OrderKey(entry->d_name), entry->d_name,
                           EntryAttributes(folder, entry)});
    }
    std::sort(entries.begin(), entries.end(), ComesBefore);
    return entries;
}

bool NextMatch(FolderSearch& search, WIN32_FIND_DATAA* data) {
    if (search.next >= search.entries.size())
        return false;
    // Each entry is handed out once, so its name can move.
    FoundEntry& entry = search.entries[search.next++];
    data->dwFileAttributes = entry.attributes;
    data->cFileName = CString(std::move(entry.name));
    return true;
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
    auto* search = new FolderSearch{MatchingEntries(folder, text.substr(slash + 1))};
    closedir(folder);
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
    delete static_cast<FolderSearch*>(search);
    return TRUE;
}
