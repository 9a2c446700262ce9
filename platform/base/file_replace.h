// Replacing a file's contents so that readers see either the old file or the new one, whole.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// A new file written under a temporary name in the same folder as path and renamed over path only
// once it is whole. A symbolic link at path is followed, so the link stays and its target is
// replaced. An existing file keeps its permission bits; a new one gets 0666 less the umask.
// Whatever fails (folder not writable, a file the user may not write, disk full, path names a
// folder, the writer gave up), the temporary file is removed and the old file stays as it was, and
// errno tells why: the error of the step that failed, which no clean-up after it overwrites.
class FileReplacement {
public:
    explicit FileReplacement(const std::string& path);
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    // Without a successful Commit, the new file is closed and removed.
    ~FileReplacement();

    // The stream the new contents go to, or null (errno then tells why) when no temporary file
    // could be made. It stays owned here: writers never close it.
    std::FILE* Stream() const { return stream_; }

    // Flushes the new file to the disk, closes it and renames it over path. False, with the new
    // file removed, the old one unchanged and errno telling why, when the stream met an error
    // (EIO unless a later step says more) or any step fails.
    bool Commit();

private:
    void Discard();

    std::string target_;
    int error_ = 0;  // why no temporary file could be made
    std::string temporary_;
    std::FILE* stream_ = nullptr;
};

// A FileReplacement of path that writes contents; Commit's result, with errno telling why on false.
bool ReplaceFileContents(const std::string& path, std::string_view contents);
