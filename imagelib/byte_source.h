// Byte streams that readers take checked reads from: an open file or a buffer in memory. A read
// never reaches past the end; it reports how many bytes it copied.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Copies up to count bytes from the current position and moves past them; returns the number
    // copied (fewer at the end of the stream).
    virtual std::size_t Read(void* buffer, std::size_t count) = 0;
    // Moves to an absolute position; a position past the end is allowed and reads nothing.
    virtual bool Seek(std::uint64_t position) = 0;
    virtual std::uint64_t Tell() const = 0;
    virtual std::uint64_t Size() const = 0;
};

// Reads an open stdio stream; the stream stays the caller's.
class FileByteSource : public ByteSource {
public:
    explicit FileByteSource(std::FILE* file);
    std::size_t Read(void* buffer, std::size_t count) override;
    bool Seek(std::uint64_t position) override;
    std::uint64_t Tell() const override;
    std::uint64_t Size() const override { return size_; }

private:
    std::FILE* file_;
    std::uint64_t size_ = 0;
};

class MemoryByteSource : public ByteSource {
public:
    MemoryByteSource(const void* data, std::size_t size)
        : data_(static_cast<const unsigned char*>(data)), size_(size) {}
    std::size_t Read(void* buffer, std::size_t count) override;
    bool Seek(std::uint64_t position) override;
    std::uint64_t Tell() const override { return position_; }
    std::uint64_t Size() const override { return size_; }

private:
    const unsigned char* data_;
    std::uint64_t size_;
    std::uint64_t position_ = 0;
};
