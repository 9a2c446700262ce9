// The GIF reader on arbitrary bytes. Besides crashes and memory errors it checks what a read
// promises: an 8-bit block when one was made, and pure black and pure white in the palette of a
// picture with a transparent index.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "file_reader_fuzz.h"
#include "imagelib/byte_source.h"
#include "imagelib/codecs/gif_decoder.h"
#include "imagelib/codecs/gif_image.h"

namespace {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

bool Holds(const CImagePalette& palette, BYTE level) {
    for (int i = 0; i < palette.GetEntryCount(); ++i) {
        BYTE r = 0, g = 0, b = 0;
        if (palette.GetEntry(i, &r, &g, &b) && r == level && g == level && b == level)
            return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return LimitBlocksForFuzzing();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MemoryByteSource stream(data, size);
    CGifImageImpl image("");
    const int result = ReadGifStream(image, stream, {});
    Check(result == 0 || result == 1);
    if (!image.lpbi)
        return 0;
    Check(result == 1 && image.depth == 8 && image.width >= 0 && image.height >= 0);
    if (image.width > 0 && image.height > 0) {
        // The last pixel of the block: a block too small for its rows shows here.
        volatile BYTE last = image.bits[static_cast<std::size_t>(image.height - 1) *
                                            static_cast<std::size_t>(image.effWidth) +
                                        static_cast<std::size_t>(image.width - 1)];
        (void)last;
    }
    if (image.imagePalette && image.transparentIndex >= 0) {
        Check(Holds(*image.imagePalette, 0) && Holds(*image.imagePalette, 255));
    }
    return 0;
}
