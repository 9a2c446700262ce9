// The private-profile (INI file) functions. The text rules are those of platform/base/profile_text.h.
#pragma once

#include <cstddef>

#include "platform/base/win_types.h"

// Copies the value of key in section of the file at path, or defaultText (null: "") when the
// file, the section or the key is missing or the file cannot be read (a folder, no access, larger
// than 16 MiB). At most size - 1 bytes are copied, then a terminating zero; returns the number of
// bytes copied without that zero (0 when size is 0, and then nothing is written). A value ends at
// its first zero byte. Null section or key: the default.
DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* defaultText,
                               char* buffer, DWORD size, const char* path);

// Sets key in section of the file at path to value, creating the file and the section when they
// are missing and keeping every other line byte for byte. The file is replaced atomically (see
// ReplaceFileContents). Returns FALSE, with the old file unchanged, when it cannot be read or
// written, or when a name or the value could not be stored (see SetProfileValue); errno then tells
// why (EINVAL for a name or value, EFBIG for a file too large to be a profile). Deleting keys and
// sections (a null value or key) is not offered: null arguments give FALSE.
BOOL WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                const char* path);

// One key and its value for WritePrivateProfileEntries.
struct ProfileEntry {
    const char* key;
    const char* value;
};

// Sets the count keys of entries in section, in that order, as WritePrivateProfileStringA would
// one after the other, but with one replacement of the file: either every key is written or, on
// FALSE, none and the old file stays as it was.
BOOL WritePrivateProfileEntries(const char* section, const ProfileEntry* entries, std::size_t count,
                                const char* path);
