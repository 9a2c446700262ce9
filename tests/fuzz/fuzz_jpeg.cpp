// libFuzzer target: CJpgImageImpl::ReadFile on arbitrary bytes.
#include <algorithm>

#include "imagelib/codecs/jpg_image.h"
#include "memory_file.h"

namespace {

// The largest size that any start-of-frame marker in the input declares.
std::uint64_t DeclaredPixels(const std::uint8_t* data, std::size_t size) {
    std::uint64_t largest = 0;
    for (std::size_t i = 0; i + 9 <= size; ++i) {
        const std::uint8_t marker = data[i + 1];
        const bool frame = data[i] == 0xFF && marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 &&
                           marker != 0xC8 && marker != 0xCC;
        if (frame) {
            const std::uint64_t height = std::uint64_t{data[i + 5]} << 8 | data[i + 6];
            const std::uint64_t width = std::uint64_t{data[i + 7]} << 8 | data[i + 8];
            largest = std::max(largest, height * width);
        }
    }
    return largest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static MemoryFile file;
    if (DeclaredPixels(data, size) > kFuzzMaxPixels) {
        return 0;
    }
    const std::string& path = file.Hold(data, size);
    if (!path.empty()) {
        CJpgImageImpl image(path.c_str());
        image.ReadFile("");
    }
    return 0;
}
