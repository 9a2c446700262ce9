// The TIFF structure an Exif block is made of: a byte order, directories of 12-byte entries, and
// values in an entry or at an offset it holds. Every read is checked against the block, and
// nothing here follows an offset on its own: a caller walks exactly the directories it names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

inline constexpr std::uint16_t TIFF_TYPE_ASCII = 2;
inline constexpr std::uint16_t TIFF_TYPE_SHORT = 3;
inline constexpr std::uint16_t TIFF_TYPE_LONG = 4;
inline constexpr std::uint16_t TIFF_TYPE_IFD = 13;

// One entry of a directory, with the place of its 4-byte value field in the block.
struct TiffEntry {
    std::uint16_t tag = 0;
    std::uint16_t type = 0;
    std::uint32_t count = 0;
    std::size_t valueField = 0;
};

class TiffBlock {
public:
    // The block when it starts with a TIFF header (the byte order mark and 42).
    static std::optional<TiffBlock> Open(std::span<const std::uint8_t> bytes);

    // The offset of the first directory as the header gives it, not yet checked.
    std::uint32_t FirstDirectory() const { return U32(4); }

    // The first entry of the tag in the directory at the offset; none when the directory lies
    // outside the block or no entry of it within the block holds the tag.
    std::optional<TiffEntry> Find(std::size_t directory, std::uint16_t tag) const;

    // The single value of an entry of that type (SHORT or LONG-sized: LONG, IFD); none for another
    // type or a count other than 1.
    std::optional<std::uint32_t> Single(const TiffEntry& entry, std::uint16_t type) const;

    // The bytes of an entry's values: in its value field when they fit in four bytes, else at the
    // offset the field holds; empty when they reach outside the block or the type is not known.
    std::span<const std::uint8_t> Values(const TiffEntry& entry) const;

private:
    explicit TiffBlock(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool Fits(std::size_t offset, std::size_t length) const {
        return offset <= bytes_.size() && length <= bytes_.size() - offset;
    }
    // Callers check Fits first.
    std::uint16_t U16(std::size_t at) const;
    std::uint32_t U32(std::size_t at) const;

    std::span<const std::uint8_t> bytes_;
    bool littleEndian_ = true;
};

// Exif data holds its TIFF block after the header "Exif\0\0" (as a JPEG's APP1 marker does); some
// containers hold the TIFF block alone.
bool StartsWithExifHeader(std::span<const std::uint8_t> data);
std::span<const std::uint8_t> WithoutExifHeader(std::span<const std::uint8_t> data);
