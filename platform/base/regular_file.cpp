/*
 * Opens a path without blocking, uses fstat to check that it is a regular file, then clears
 * O_NONBLOCK so that later reads block as usual. The stream reader and the whole-file reader build
 * on that descriptor and close it on each failure.
 */
#include "platform/base/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

int OpenRegularFileForReading(const char* path) {
    if (!path) {
        errno = EINVAL;
        return -1;
    }
    // O_NONBLOCK: opening a FIFO for reading returns at once instead of waiting for a writer.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat status;
    const bool known = fstat(fd, &status) == 0;
    const bool regular = known && S_ISREG(status.st_mode);
    const int flags = regular ? fcntl(fd, F_GETFL) : -1;
    // Every failure from here closes the descriptor; errno is set after close from the fstat
    // result, so close cannot change it.
    if (!regular || flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
        close(fd);
        errno = known && S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        return -1;
    }
    return fd;
}

std::FILE* OpenRegularFileStream(const char* path) {
    const int fd = OpenRegularFileForReading(path);
    if (fd < 0)
        return nullptr;
    // When fdopen fails the descriptor is closed here; when it succeeds the stream owns it.
    std::FILE* file = fdopen(fd, "rb");
    if (!file)
        close(fd);
    return file;
}

bool ReadRegularFile(const char* path, std::size_t maxBytes, std::string& bytes) {
    const int fd = OpenRegularFileForReading(path);
    if (fd < 0)
        return false;
    struct stat status;
    bool ok = fstat(fd, &status) == 0;
    // st_size is taken once, so a file that grows later is read only up to that size.
    if (ok && static_cast<std::uint64_t>(status.st_size) > maxBytes) {
        errno = EFBIG;
        ok = false;
    }
    if (ok) {
        bytes.resize(static_cast<std::size_t>(status.st_size));
        std::size_t filled = 0;
        while (filled < bytes.size()) {
            const ssize_t got = read(fd, bytes.data() + filled, bytes.size() - filled);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                ok = false;
            // A read of zero bytes means end of file, so a file that shrank keeps what was read so
            // far.
            if (got <= 0)
                break;
            filled += static_cast<std::size_t>(got);
        }
        bytes.resize(filled);
    }
    // close may overwrite errno, so the error from the read or the size check is saved around it.
    const int error = errno;
    close(fd);
    errno = error;
    return ok;
}
