// The show over a long run: 10,000 steps, each as the timer would make it (the step, then the
// picture read on the reader's thread and painted), over a folder of good, damaged and hostile
// files of every format. Prints the resident memory after the first pass and at the end, and the
// open file descriptors before and after; the run is sound when the memory grew by less than
// 1 MB after the first pass and no descriptor is left open.
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "codecs/codec_fixtures.h"
#include "platform/window/message_queue.h"
#include "res/program_resources.h"
#include "slideshow/saver_wnd.h"
#include "support/fake_display.h"
#include "support/picture_set.h"
#include "support/temp_folder.h"

namespace {

constexpr int kSteps = 10000;
constexpr long kAllowedGrowth = 1 << 20;

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Spit(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

void PutBigEndian32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

// Good pictures of every reader, then each cut in half, each with a header that claims a picture
// far too large to hold, and garbage under every extension.
std::vector<std::string> MakeFolder(const TempFolder& folder) {
    const std::vector<std::string> good = WritePicturesOfEveryKind(folder.Path());
    if (good.empty())
        std::fprintf(stderr, "could not write the pictures\n");
    for (const std::string& path : good) {
        const std::string bytes = Slurp(path);
        const std::string name = path.substr(path.rfind('/') + 1);
        Spit(folder / ("cut-" + name), bytes.substr(0, bytes.size() / 2));
    }
    // Headers that ask for some 4 billion pixels.
    std::string bmp = Slurp(folder / "plain.bmp");
    PutBigEndian32(bmp, 18, 0xFFFF0000);  // little-endian fields: width 65535, height
    PutBigEndian32(bmp, 22, 0xFFFF0000);
    Spit(folder / "huge.bmp", bmp);
    std::string png = Slurp(folder / "rgba.png");
    PutBigEndian32(png, 16, 65000);
    PutBigEndian32(png, 20, 65000);
    const auto* ihdr = reinterpret_cast<const Bytef*>(png.data() + 12);
    PutBigEndian32(png, 29, static_cast<std::uint32_t>(crc32(crc32(0, nullptr, 0), ihdr, 17)));
    Spit(folder / "huge.png", png);
    std::string jpg = Slurp(folder / "colour.jpg");
    for (std::size_t i = 0; i + 8 < jpg.size(); ++i) {
        if (static_cast<unsigned char>(jpg[i]) == 0xFF &&
            static_cast<unsigned char>(jpg[i + 1]) == 0xC0) {
            jpg[i + 5] = jpg[i + 6] = jpg[i + 7] = jpg[i + 8] = '\xFD';  // 65021 x 65021
            break;
        }
    }
    Spit(folder / "huge.jpg", jpg);
    std::string hugeGif = Slurp(folder / "noisy.gif");
    const std::size_t descriptor = hugeGif.find(',');
    if (descriptor != std::string::npos)
        hugeGif.replace(descriptor + 5, 4, "\xFF\xFF\xFF\xFF");
    Spit(folder / "huge.gif", hugeGif);
    for (const char* extension : {"bmp", "jpg", "jpeg", "png", "gif"}) {
        Spit(folder / (std::string("garbage.") + extension), std::string(3000, '\x5A'));
        Spit(folder / (std::string("empty.") + extension), "");
    }
    return good;
}

long ResidentBytes() {
    long size = 0;
    long resident = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm) {
        if (std::fscanf(statm, "%ld %ld", &size, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

void Pump() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message != WM_QUIT)
            DispatchMessage(&msg);
    }
}

}  // namespace

int main() {
    InstallProgramResources();
    TempFolder folder;
    MakeFolder(folder);
    FakeDisplay* display = FakeDisplay::Install();
    const int filesBefore = OpenFileCount();

    SaverSettings settings;
    settings.imagePath = (folder.Path() + "/").c_str();
    settings.gif = true;
    settings.info = true;
    auto* window = new CSaverWnd(settings);
    const RECT rect{0, 0, 800, 600};
    if (!window->Create(WS_EX_TOPMOST, WS_POPUP | WS_VISIBLE, &rect, nullptr))
        return 1;
    const HWND hwnd = window->m_hWnd;
    window->WaitForPicture();
    Pump();

    const int files = static_cast<int>(std::distance(
        std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator()));
    long afterFirstPass = 0;
    for (int step = 1; step <= kSteps; ++step) {
        window->ShowNextImage();
        window->WaitForPicture();
        Pump();
        display->texts.clear();  // the fake display's record of the information lines
        if (step == files)
            afterFirstPass = ResidentBytes();
        if (step % 1000 == 0)
            std::printf("step %d: resident %.2f MB\n", step, ResidentBytes() / 1048576.0);
    }
    const long atEnd = ResidentBytes();
    DestroyWindow(hwnd);
    Pump();
    const int filesAfter = OpenFileCount();

    const long growth = atEnd - afterFirstPass;
    std::printf("files in the folder: %d, steps: %d\n", files, kSteps);
    std::printf("resident after the first pass: %.1f MB, at the end: %.1f MB, growth: %.3f MB\n",
                afterFirstPass / 1048576.0, atEnd / 1048576.0, growth / 1048576.0);
    std::printf("open file descriptors before: %d, after: %d\n", filesBefore, filesAfter);
    const bool sound = growth < kAllowedGrowth && filesAfter == filesBefore;
    std::printf("soak: %s (growth below 1 MB, no descriptor left open)\n",
                sound ? "sound" : "NOT SOUND");
    return 0;
}
