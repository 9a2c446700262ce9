/*
 * Reads the orientation entry of an Exif block's first directory, falling back to upright at every
 * failure.
 */
#include "imagelib/codecs/exif_orientation.h"

#include "imagelib/codecs/tiff_directory.h"

namespace {

constexpr std::uint16_t kOrientationTag = 0x0112;

}  // namespace

int ExifOrientation(const std::uint8_t* data, std::size_t size) {
    if (!data)
        return EXIF_ORIENTATION_UPRIGHT;
    const std::span<const std::uint8_t> block(data, size);
    // The block must begin with the Exif header; data without it gives upright.
    if (!StartsWithExifHeader(block))
        return EXIF_ORIENTATION_UPRIGHT;
    const std::optional<TiffBlock> tiff = TiffBlock::Open(WithoutExifHeader(block));
    if (!tiff)
        return EXIF_ORIENTATION_UPRIGHT;
    const std::optional<TiffEntry> entry = tiff->Find(tiff->FirstDirectory(), kOrientationTag);
    const std::optional<std::uint32_t> orientation =
        entry ? tiff->Single(*entry, TIFF_TYPE_SHORT) : std::nullopt;
    // Only a SHORT value from 1 to 8 is kept; for example, 0 or 9 gives 1.
    if (!orientation || *orientation < EXIF_ORIENTATION_UPRIGHT ||
        *orientation > EXIF_ORIENTATION_LEFT)
        return EXIF_ORIENTATION_UPRIGHT;
    return static_cast<int>(*orientation);
}
