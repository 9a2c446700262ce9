/*
 * Implements the two byte sources. FileByteSource reads its size once, at construction, and hands
 * reads and seeks to the stdio stream. MemoryByteSource keeps its own position over the caller's
 * buffer and cuts each read to the bytes left.
 */
#include "imagelib/byte_source.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <limits>

FileByteSource::FileByteSource(std::FILE* file) : file_(file) {
    struct stat info {};
    // When fstat fails, or reports no positive size, size_ stays 0.
    if (fstat(fileno(file), &info) == 0 && info.st_size > 0) {
        size_ = static_cast<std::uint64_t>(info.st_size);
    }
}

std::size_t FileByteSource::Read(void* buffer, std::size_t count) {
    return count ? std::fread(buffer, 1, count, file_) : 0;
}

bool FileByteSource::Seek(std::uint64_t position) {
    // A position above off_t's range is refused rather than cut short by the cast.
    if (position > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()))
        return false;
    return fseeko(file_, static_cast<off_t>(position), SEEK_SET) == 0;
}

std::uint64_t FileByteSource::Tell() const {
    const off_t position = ftello(file_);
    // A failed ftello (-1) reports 0.
    return position > 0 ? static_cast<std::uint64_t>(position) : 0;
}

std::size_t MemoryByteSource::Read(void* buffer, std::size_t count) {
    // Seek allows positions past the end; reading from there gives 0 bytes.
    if (position_ >= size_)
        return 0;
    const std::size_t n =
        static_cast<std::size_t>(std::min<std::uint64_t>(count, size_ - position_));
    std::memcpy(buffer, data_ + position_, n);
    position_ += n;
    return n;
}

bool MemoryByteSource::Seek(std::uint64_t position) {
    position_ = position;
    return true;
}
