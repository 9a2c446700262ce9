// Replacing a file's contents so that readers see either the old file or the new one, whole.
#pragma once

#include <string>
#include <string_view>

// Writes contents to a new file in the same folder as path, flushes it to the disk and renames it
// over path. A symbolic link at path is followed, so the link stays and its target is replaced.
// An existing file keeps its permission bits; a new one gets 0666 less the umask. On any failure
// (folder not writable, disk full, path names a folder) returns false, removes the new file and
// leaves the old one as it was.
bool ReplaceFileContents(const std::string& path, std::string_view contents);
