// libFuzzer target: CPngImageImpl::ReadFile on arbitrary bytes.
#include "imagelib/codecs/png_image.h"
#include "memory_file.h"
#include "platform/global_memory.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Set once before the first input, so every read below runs under the same global block limit.
    SetGlobalBlockLimit(kFuzzBlockLimit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static MemoryFile file;
    // One static file serves every input; an empty path from Hold skips the input.
    const std::string& path = file.Hold(data, size);
    if (!path.empty()) {
        CPngImageImpl image(path.c_str());
        // The result is ignored: only a fault ends the run.
        image.ReadFile("");
    }
    return 0;
}
