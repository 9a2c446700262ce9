// libFuzzer target: CWebpImageImpl::ReadFile on arbitrary bytes.
#include "file_reader_fuzz.h"
#include "imagelib/codecs/webp_image.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Runs once before the first input; its result is what libFuzzer gets back from
    // initialization.
    return LimitBlocksForFuzzing();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Each input is handed whole to ReadAsFile, with the WebP reader as its type.
    return ReadAsFile<CWebpImageImpl>(data, size);
}
