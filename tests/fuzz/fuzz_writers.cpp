// libFuzzer target: any picture a reader accepts is written back by every writer, as it is and
// after the conversions imgconv makes, so that no read-then-write path can fault.
#include <stdlib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "file_reader_fuzz.h"
#include "imagelib/codecs/bmp_image.h"
#include "imagelib/codecs/gif_image.h"
#include "imagelib/codecs/heif_image.h"
#include "imagelib/codecs/jpeg_image.h"
#include "imagelib/codecs/png_image.h"
#include "imagelib/codecs/webp_image.h"
#include "imagelib/picture_convert.h"
#include "platform/base/message_box.h"

namespace {

// The files written land here, memory-backed when /dev/shm exists; removed when the process ends.
// The path is never destroyed, so that the exit handler can still read it.
const std::string& OutputFolder() {
    static const std::string* folder = [] {
        std::string pattern = access("/dev/shm", W_OK) == 0 ? "/dev/shm/fuzz-writers-XXXXXX"
                                                            : "/tmp/fuzz-writers-XXXXXX";
        auto* made = new std::string(mkdtemp(pattern.data()) ? pattern : "");
        if (!made->empty()) {
            std::atexit([] {
                std::error_code ignored;
                std::filesystem::remove_all(OutputFolder(), ignored);
            });
        }
        return made;
    }();
    return *folder;
}

// The reader of the signature the data holds at its start; BMP (which also takes a bare DIB)
// otherwise.
std::unique_ptr<CFileImageImpl> ReaderFor(const std::uint8_t* data, std::size_t size,
                                          const char* path) {
    auto has = [&](std::size_t at, const char* signature, std::size_t n) {
        return size >= at + n && std::memcmp(data + at, signature, n) == 0;
    };
    auto starts = [&](const char* signature, std::size_t n) { return has(0, signature, n); };
    if (starts("GIF8", 4))
        return std::make_unique<CGifImageImpl>(path);
    if (starts("\xFF\xD8", 2))
        return std::make_unique<CJpgImageImpl>(path);
    if (starts("\x89PNG", 4))
        return std::make_unique<CPngImageImpl>(path);
    if (starts("RIFF", 4) && has(8, "WEBP", 4))
        return std::make_unique<CWebpImageImpl>(path);
    if (has(4, "ftyp", 4))
        return std::make_unique<CHeifImageImpl>(path);
    return std::make_unique<CBmpImageImpl>(path);
}

// Every writer, each handed the picture for its write and giving it back after.
void WriteWithEveryWriter(CImageImpl& picture) {
    const std::string& folder = OutputFolder();
    CBmpImageImpl bmp((folder + "/out.bmp").c_str());
    CGifImageImpl gif((folder + "/out.gif").c_str());
    CJpgImageImpl jpg((folder + "/out.jpg").c_str());
    CPngImageImpl png((folder + "/out.png").c_str());
    CImageImpl* writers[] = {&bmp, &gif, &jpg, &png};
    for (CImageImpl* writer : writers) {
        SwapPicture(picture, *writer);
        writer->SaveFile("");
        SwapPicture(picture, *writer);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetMessageBoxHandler([](const char*, const char*, UINT) { return IDOK; });
    return LimitBlocksForFuzzing();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static MemoryFile file;
    const std::string& path = file.Hold(data, size);
    if (path.empty() || OutputFolder().empty())
        return 0;
    std::unique_ptr<CFileImageImpl> picture = ReaderFor(data, size, path.c_str());
    if (!picture->ReadFile("") || !picture->lpbi)
        return 0;
    WriteWithEveryWriter(*picture);
    // The conversions imgconv makes before a writer that cannot take the picture as it is.
    if (DecodeRunLengthRows(*picture))
        WriteWithEveryWriter(*picture);
    if (picture->depth == 2 && WidenIndexDepth(*picture, 4))
        WriteWithEveryWriter(*picture);
    if (ConvertToRgb24(*picture))
        WriteWithEveryWriter(*picture);
    return 0;
}
