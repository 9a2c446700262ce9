// Fuzzing a reader that takes a file name: each input goes into one anonymous in-memory file,
// refilled for every input, and the reader reads it by its /proc path.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base/global_memory.h"

class MemoryFile {
public:
    MemoryFile()
        : fd_(memfd_create("fuzz-input", 0)), path_("/proc/self/fd/" + std::to_string(fd_)) {}
    ~MemoryFile() { close(fd_); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // The path of a file holding exactly these bytes, or empty when it cannot be made.
    const std::string& Hold(const std::uint8_t* data, std::size_t size) {
        static const std::string none;
        if (fd_ < 0 || ftruncate(fd_, 0) != 0 ||
            pwrite(fd_, data, size, 0) != static_cast<ssize_t>(size)) {
            return none;
        }
        return path_;
    }

private:
    int fd_;
    std::string path_;
};

// Call from LLVMFuzzerInitialize: every pixel block stays small, so that a picture within the
// readers' own bound but slow to decode under the sanitizers is refused by Create before decoding.
inline int LimitBlocksForFuzzing() {
    SetGlobalBlockLimit(SIZE_T{1} << 18);
    return 0;
}

// One input through a fresh image's ReadFile.
template <class Image>
int ReadAsFile(const std::uint8_t* data, std::size_t size) {
    static MemoryFile file;
    const std::string& path = file.Hold(data, size);
    if (!path.empty()) {
        Image image(path.c_str());
        image.ReadFile("");
    }
    return 0;
}
