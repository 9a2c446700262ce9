#include "platform/base/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

// The file a write to path really changes: the target of a symbolic link, else path itself.
std::string ResolveTarget(const std::string& path) {
    struct stat status;
    if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
        return path;
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved)
        return path;  // a dangling link is replaced by the file itself
    std::string target(resolved);
    std::free(resolved);
    return target;
}

std::string FolderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// Creates a fresh file beside path; returns its descriptor and name, or -1.
int CreateSibling(const std::string& path, mode_t mode, std::string& name) {
    static unsigned counter = 0;
    std::size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string base = path.substr(slash == std::string::npos ? 0 : slash + 1);
    // Short enough for the longest file name the folder allows, whatever the original's length.
    base = base.substr(0, 128);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + "." + base + "." + std::to_string(getpid()) + "." +
               std::to_string(counter++) + ".tmp";
        int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

void SyncFolder(const std::string& folder) {
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);  // the rename is done; a folder that cannot be synced changes nothing about it
    close(fd);
}

}  // namespace

FileReplacement::FileReplacement(const std::string& path) : target_(ResolveTarget(path)) {
    struct stat old;
    const bool exists = stat(target_.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        error_ = errno = S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
        return;
    }
    // The rename would replace a file the user may not write, as no plain open for writing
    // would: a write-protected file stays as it is.
    if (exists && faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) {
        error_ = errno;
        return;
    }
    const int fd = CreateSibling(target_, 0666, temporary_);
    if (fd < 0) {
        error_ = errno;
        temporary_.clear();
        return;
    }
    if (!exists || fchmod(fd, old.st_mode & 07777) == 0)
        stream_ = fdopen(fd, "wb");
    if (!stream_) {
        error_ = errno;
        close(fd);
        Discard();
        errno = error_;
    }
}

// The clean-up after a failed write keeps errno: the caller learns why the write failed.
FileReplacement::~FileReplacement() {
    const int error = errno;
    if (stream_)
        std::fclose(stream_);
    stream_ = nullptr;
    Discard();
    errno = error;
}

void FileReplacement::Discard() {
    if (!temporary_.empty())
        unlink(temporary_.c_str());
    temporary_.clear();
}

bool FileReplacement::Commit() {
    if (!stream_) {
        errno = error_;
        return false;
    }
    // The first step that fails says why; a stream error from an earlier write has lost its own.
    int error = 0;
    if (std::fflush(stream_) != 0)
        error = errno;
    else if (std::ferror(stream_))
        error = EIO;
    else if (fsync(fileno(stream_)) != 0)
        error = errno;
    if (std::fclose(stream_) != 0 && error == 0)
        error = errno;
    stream_ = nullptr;
    if (error == 0 && std::rename(temporary_.c_str(), target_.c_str()) != 0)
        error = errno;
    if (error != 0) {
        Discard();
        errno = error;
        return false;
    }
    temporary_.clear();
    SyncFolder(FolderOf(target_));
    return true;
}

bool ReplaceFileContents(const std::string& path, std::string_view contents) {
    FileReplacement replacement(path);
    std::FILE* stream = replacement.Stream();
    if (!stream)
        return false;
    if (!contents.empty() &&
        std::fwrite(contents.data(), 1, contents.size(), stream) != contents.size())
        return false;
    return replacement.Commit();
}
