#include "imagelib/codecs/exif_orientation.h"

#include <cstring>

namespace {

constexpr std::uint8_t kExifHeader[] = {'E', 'x', 'i', 'f', 0, 0};
constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kTypeShort = 3;
constexpr std::size_t kEntrySize = 12;

// The TIFF block after the Exif header, read in the byte order its header names.
class TiffBlock {
public:
    TiffBlock(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    // Reads the byte order mark and the 42; false when they are not there.
    bool ReadHeader() {
        if (size_ < 8)
            return false;
        if (data_[0] == 'I' && data_[1] == 'I')
            littleEndian_ = true;
        else if (data_[0] == 'M' && data_[1] == 'M')
            littleEndian_ = false;
        else
            return false;
        return U16(2) == 42;
    }

    bool Fits(std::size_t offset, std::size_t length) const {
        return offset <= size_ && length <= size_ - offset;
    }

    // Callers check Fits first.
    std::uint16_t U16(std::size_t at) const {
        const unsigned a = data_[at];
        const unsigned b = data_[at + 1];
        return static_cast<std::uint16_t>(littleEndian_ ? a | b << 8 : a << 8 | b);
    }
    std::uint32_t U32(std::size_t at) const {
        const std::uint32_t high = U16(littleEndian_ ? at + 2 : at);
        const std::uint32_t low = U16(littleEndian_ ? at : at + 2);
        return high << 16 | low;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    bool littleEndian_ = true;
};

}  // namespace

int ExifOrientation(const std::uint8_t* data, std::size_t size) {
    if (!data || size < sizeof kExifHeader ||
        std::memcmp(data, kExifHeader, sizeof kExifHeader) != 0)
        return EXIF_ORIENTATION_UPRIGHT;
    TiffBlock tiff(data + sizeof kExifHeader, size - sizeof kExifHeader);
    if (!tiff.ReadHeader())
        return EXIF_ORIENTATION_UPRIGHT;
    const std::size_t directory = tiff.U32(4);
    if (!tiff.Fits(directory, 2))
        return EXIF_ORIENTATION_UPRIGHT;
    const std::size_t count = tiff.U16(directory);
    const std::size_t entries = directory + 2;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = entries + i * kEntrySize;
        if (!tiff.Fits(entry, kEntrySize))
            break;
        if (tiff.U16(entry) != kOrientationTag)
            continue;
        // A SHORT's single value sits at the start of the entry's value field.
        if (tiff.U16(entry + 2) != kTypeShort || tiff.U32(entry + 4) != 1)
            break;
        const int orientation = tiff.U16(entry + 8);
        if (orientation < EXIF_ORIENTATION_UPRIGHT || orientation > EXIF_ORIENTATION_LEFT)
            break;
        return orientation;
    }
    return EXIF_ORIENTATION_UPRIGHT;
}
