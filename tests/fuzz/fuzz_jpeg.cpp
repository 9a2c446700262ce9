// libFuzzer target: CJpgImageImpl::ReadFile on arbitrary bytes; inputs of odd size are read
// with every hint of the show's photo settings (full colour, the orientation, a scaled decode).
#include "file_reader_fuzz.h"
#include "imagelib/codecs/jpeg_image.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return LimitBlocksForFuzzing();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static MemoryFile file;
    const std::string& path = file.Hold(data, size);
    if (path.empty())
        return 0;
    PictureReadHints hints;
    hints.fullColor = true;
    hints.upright = true;
    hints.fitWidth = 64;
    hints.fitHeight = 48;
    CJpgImageImpl image(path.c_str());
    image.ReadFile("", {.hints = size % 2 == 1 ? hints : PictureReadHints{}});
    return 0;
}
