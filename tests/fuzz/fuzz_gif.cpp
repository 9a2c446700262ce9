// The GIF reader on arbitrary bytes: it must return without reading or writing outside a buffer.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "imagelib/codecs/gif_decoder.h"
#include "imagelib/codecs/gif_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (!file) return 0;
    CGifImageImpl image("");
    const int result = ReadGifStream(image, file);
    std::fclose(file);
    if (result == 1 && image.lpbi && image.height > 0 && image.width > 0) {
        // Touch the first and last pixel rows so that a wrong block size shows.
        volatile BYTE first = image.bits[0];
        volatile BYTE last =
            image.bits[static_cast<std::size_t>(image.height - 1) * image.effWidth + image.width -
                       1];
        (void)first;
        (void)last;
    }
    return 0;
}
