// libFuzzer target: the Exif orientation parser on arbitrary APP1 data. Besides memory errors it
// checks that the answer is always an orientation code.
#include <cstdint>
#include <cstdlib>

#include "imagelib/codecs/exif_orientation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int orientation = ExifOrientation(data, size);
    if (orientation < EXIF_ORIENTATION_UPRIGHT || orientation > EXIF_ORIENTATION_LEFT)
        std::abort();
    return 0;
}
