/*
 * Checks a TIFF header, then reads the entries of directories at offsets the caller gives and the
 * values those entries point to, each multi-byte number in the byte order Open found. TiffBlock
 * keeps only a span of the bytes, so the caller's buffer must outlive it. Find and Values check
 * every range with Fits before U16 or U32 read it. The Exif helpers drop the six-byte prefix some
 * containers put before the block.
 */
#include "imagelib/codecs/tiff_directory.h"

#include <algorithm>

namespace {

constexpr std::uint8_t kExifHeader[] = {'E', 'x', 'i', 'f', 0, 0};
constexpr std::size_t kEntrySize = 12;
constexpr std::size_t kValueFieldSize = 4;

// The size of one value of a TIFF type; 0 for a type not known.
std::size_t TypeSize(std::uint16_t type) {
    // Indexed by the TIFF type number; types past the table's end give 0.
    constexpr std::size_t kSizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
    return type < std::size(kSizes) ? kSizes[type] : 0;
}

}  // namespace

std::optional<TiffBlock> TiffBlock::Open(std::span<const std::uint8_t> bytes) {
    // Eight bytes cover the byte order mark, the 42 and the four-byte first directory offset, so
    // FirstDirectory can read without a check.
    if (bytes.size() < 8)
        return std::nullopt;
    TiffBlock block(bytes);
    if (bytes[0] == 'I' && bytes[1] == 'I')
        block.littleEndian_ = true;
    else if (bytes[0] == 'M' && bytes[1] == 'M')
        block.littleEndian_ = false;
    else
        return std::nullopt;
    // U16 depends on littleEndian_, so the byte order must be set before this read.
    if (block.U16(2) != 42)
        return std::nullopt;
    return block;
}

std::optional<TiffEntry> TiffBlock::Find(std::size_t directory, std::uint16_t tag) const {
    if (!Fits(directory, 2))
        return std::nullopt;
    const std::size_t count = U16(directory);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = directory + 2 + i * kEntrySize;
        // Later entries lie further on, so the first one outside the block ends the search.
        if (!Fits(entry, kEntrySize))
            break;
        if (U16(entry) == tag)
            return TiffEntry{tag, U16(entry + 2), U32(entry + 4), entry + 8};
    }
    return std::nullopt;
}

std::optional<std::uint32_t> TiffBlock::Single(const TiffEntry& entry, std::uint16_t type) const {
    if (entry.type != type || entry.count != 1)
        return std::nullopt;
    // A SHORT's single value sits at the start of the value field.
    if (type == TIFF_TYPE_SHORT)
        return U16(entry.valueField);
    if (TypeSize(type) == 4)
        return U32(entry.valueField);
    return std::nullopt;
}

std::span<const std::uint8_t> TiffBlock::Values(const TiffEntry& entry) const {
    const std::size_t typeSize = TypeSize(entry.type);
    if (typeSize == 0)
        return {};
    // Both factors are below 2^32 and 16, so the product fits a 64-bit size.
    const std::uint64_t length = std::uint64_t{entry.count} * typeSize;
    // Three SHORTs make 6 bytes, more than the field holds, so the field is read as an offset; two
    // SHORTs (4 bytes) sit in the field itself.
    const std::size_t at = length <= kValueFieldSize ? entry.valueField : U32(entry.valueField);
    // Checking length against the size first keeps the cast to size_t from cutting a large length
    // on a 32-bit size.
    if (length > bytes_.size() || !Fits(at, static_cast<std::size_t>(length)))
        return {};
    return bytes_.subspan(at, static_cast<std::size_t>(length));
}

std::uint16_t TiffBlock::U16(std::size_t at) const {
    const unsigned a = bytes_[at];
    const unsigned b = bytes_[at + 1];
    // Bytes 0x2A, 0x00 give 42 little-endian and 0x2A00 big-endian.
    return static_cast<std::uint16_t>(littleEndian_ ? a | b << 8 : a << 8 | b);
}

std::uint32_t TiffBlock::U32(std::size_t at) const {
    // Bytes 01 00 00 00 little-endian give high U16(at + 2) = 0 and low U16(at) = 1, so 1.
    const std::uint32_t high = U16(littleEndian_ ? at + 2 : at);
    const std::uint32_t low = U16(littleEndian_ ? at : at + 2);
    return high << 16 | low;
}

bool StartsWithExifHeader(std::span<const std::uint8_t> data) {
    return data.size() >= std::size(kExifHeader) &&
           std::equal(std::begin(kExifHeader), std::end(kExifHeader), data.begin());
}

std::span<const std::uint8_t> WithoutExifHeader(std::span<const std::uint8_t> data) {
    // Data without the header comes back unchanged.
    return StartsWithExifHeader(data) ? data.subspan(std::size(kExifHeader)) : data;
}
