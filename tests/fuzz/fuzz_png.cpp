// libFuzzer target: CPngImageImpl::ReadFile on arbitrary bytes.
#include <cstring>

#include "imagelib/codecs/png_image.h"
#include "memory_file.h"

namespace {

// The size that the IHDR chunk (always first) declares, 0 when there is none.
std::uint64_t DeclaredPixels(const std::uint8_t* data, std::size_t size) {
    if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) {
        return 0;
    }
    const auto be32 = [data](std::size_t at) {
        return std::uint64_t{data[at]} << 24 | std::uint64_t{data[at + 1]} << 16 |
               std::uint64_t{data[at + 2]} << 8 | data[at + 3];
    };
    return be32(16) * be32(20);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static MemoryFile file;
    if (DeclaredPixels(data, size) > kFuzzMaxPixels) {
        return 0;
    }
    const std::string& path = file.Hold(data, size);
    if (!path.empty()) {
        CPngImageImpl image(path.c_str());
        image.ReadFile("");
    }
    return 0;
}
