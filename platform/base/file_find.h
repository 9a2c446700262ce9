// Searching a folder for the names that match a wildcard pattern.
//
// The pattern's folder part is the text up to its last '/' (the current folder when it has none);
// the rest is matched against each name: '*' stands for any run of bytes, '?' for one character
// (one UTF-8 sequence, or one byte that is not valid UTF-8), every other byte for itself, with
// case. A pattern ending in ".*" also matches the names that the text before it matches, so "*.*"
// matches every name, also one without a dot. Entries come in ascending order of their names'
// upper-cased characters, compared code point by code point, "." and ".." first: the order of a
// file system that keeps its folders sorted, whatever order this one keeps.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/win_types.h"

inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr DWORD FILE_ATTRIBUTE_DEVICE = 0x40;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(~std::uintptr_t{0});

struct WIN32_FIND_DATAA {
    // FILE_ATTRIBUTE_DIRECTORY for a folder, FILE_ATTRIBUTE_NORMAL for a regular file, and
    // FILE_ATTRIBUTE_DEVICE for anything else: a FIFO, socket or device, which a reader may wait
    // on for ever, or a link that leads nowhere. A link counts as what it points to.
    DWORD dwFileAttributes = 0;
    // The entry's name without its folder; held whole, however long.
    CString cFileName;
};

// Starts a search and fills data with the first matching entry. INVALID_HANDLE_VALUE when the
// folder cannot be opened or nothing matches.
HANDLE FindFirstFile(const char* pattern, WIN32_FIND_DATAA* data);
// Fills data with the next matching entry; FALSE when there is none.
BOOL FindNextFile(HANDLE search, WIN32_FIND_DATAA* data);
// Ends a search; FALSE for INVALID_HANDLE_VALUE or a null handle.
BOOL FindClose(HANDLE search);
