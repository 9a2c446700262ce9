// Any bytes given to the BMP reader: a picture or a clean refusal, and a picture that is usable.
#include <cstddef>
#include <cstdint>

#include "imagelib/codecs/bmp_image.h"
#include "platform/base/global_memory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Headers may ask for up to the full block bound; a smaller one keeps each run quick while
    // still sending oversized requests down the allocator's refusal path.
    static const SIZE_T unused = SetGlobalBlockLimit(SIZE_T{4} << 20);
    (void)unused;
    CBmpImageImpl image("");
    if (!image.ReadMemory(data, size))
        return 0;
    // Touch the corners and the middle through every pixel operation.
    const int xs[] = {0, image.width / 2, image.width - 1};
    const int ys[] = {0, image.height / 2, image.height - 1};
    for (int y : ys) {
        for (int x : xs) {
            BYTE r, g, b;
            image.GetColor(x, y, &r, &g, &b);
            image.SetIndex(x, y, image.GetIndex(x, y) + 1);
            image.SetColor(x, y, 1, 2, 3);
        }
    }
    return 0;
}
