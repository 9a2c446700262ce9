// A copy of some bytes that ends right before a page the process may not touch, so that a read
// past the last byte faults in every build, not only under AddressSanitizer.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

class GuardedBytes {
public:
    explicit GuardedBytes(const std::vector<std::uint8_t>& bytes) : size_(bytes.size()) {
        const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        const std::size_t dataPages = (size_ + page - 1) / page;
        mappedBytes_ = (dataPages + 1) * page;
        void* mapped =
            mmap(nullptr, mappedBytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) {
            mappedBytes_ = 0;
            return;
        }
        mapped_ = static_cast<std::uint8_t*>(mapped);
        std::uint8_t* guard = mapped_ + dataPages * page;
        if (mprotect(guard, page, PROT_NONE) != 0) {
            Release();
            return;
        }
        data_ = guard - size_;
        if (size_ > 0)
            std::memcpy(data_, bytes.data(), size_);
    }
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;
    ~GuardedBytes() { Release(); }

    // Null when the pages could not be had.
    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    void Release() {
        if (mapped_)
            munmap(mapped_, mappedBytes_);
        mapped_ = nullptr;
        data_ = nullptr;
    }

    std::size_t size_ = 0;
    std::size_t mappedBytes_ = 0;
    std::uint8_t* mapped_ = nullptr;
    std::uint8_t* data_ = nullptr;
};
