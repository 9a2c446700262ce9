// The show over a long run: 10,000 steps, each as the timer would make it (the step, then the
// picture read on the reader's thread and painted), over a folder of good, damaged and hostile
// files of every format. Prints the resident memory after the first pass and at the end, and the
// open file descriptors before and after; the run is sound when the memory grew by less than
// 1 MB after the first pass and no descriptor is left open. Two runs: with the default settings,
// and moving (fade and pan) with every photo switch on, where each step also draws two frames
// of the fade, so that the frames and the composer's memory are in play.
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "codecs/codec_fixtures.h"
#include "platform/window/message_queue.h"
#include "res/program_resources.h"
#include "slideshow/saver_wnd.h"
#include "support/exif_block.h"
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
    // A folder below, for SubFolders, with a photo to be turned upright, for Rotate.
    std::filesystem::create_directory(folder / "below");
    JpegPicture turned;
    turned.width = 64;
    turned.height = 48;
    turned.app1 = ExifBlock().Build({{.value = 6}});
    if (!WriteJpeg(folder / "below/turned.jpg", turned))
        std::fprintf(stderr, "could not write the turned photo\n");
    return good;
}

// The files one pass of the show goes over: those of the folder, or of the folders below too.
int FilesShown(const std::string& folder, bool below) {
    namespace fs = std::filesystem;
    int count = 0;
    auto countFile = [&](const fs::directory_entry& entry) { count += entry.is_regular_file(); };
    if (below)
        std::ranges::for_each(fs::recursive_directory_iterator(folder), countFile);
    else
        std::ranges::for_each(fs::directory_iterator(folder), countFile);
    return count;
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

// The frames the window asked for, up to `count`, each drawn at once.
void GiveFrames(FakeDisplay::Window* window, int count) {
    for (int i = 0; i < count && window && window->GiveFrame(); ++i)
        Pump();
}

// kSteps steps of a show with these settings over the folder; whether the run was sound.
bool Soak(const char* name, SaverSettings settings, const TempFolder& folder) {
    FakeDisplay* display = FakeDisplay::Install();
    const int filesBefore = OpenFileCount();
    const bool moving = settings.fade > 0 || settings.pan;
    settings.imagePath = (folder.Path() + "/").c_str();
    auto* window = new CSaverWnd(settings);
    const RECT rect{0, 0, 800, 600};
    if (!window->Create(WS_EX_TOPMOST, WS_POPUP | WS_VISIBLE, &rect, nullptr))
        return false;
    const HWND hwnd = window->m_hWnd;
    // The folders below are listed on a thread of their own; the show takes them as they come.
    for (int i = 0; i < 50; ++i) {
        Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    window->WaitForPicture();
    Pump();

    const int files = FilesShown(folder.Path(), settings.subFolders);
    long afterFirstPass = 0;
    for (int step = 1; step <= kSteps; ++step) {
        window->ShowNextImage();
        window->WaitForPicture();
        Pump();
        if (moving)
            GiveFrames(display->WindowOf(hwnd), 2);
        display->texts.clear();  // the fake display's record of the information lines
        if (step == files)
            afterFirstPass = ResidentBytes();
        if (step % 1000 == 0)
            std::printf("%s, step %d: resident %.2f MB\n", name, step, ResidentBytes() / 1048576.0);
    }
    const long atEnd = ResidentBytes();
    DestroyWindow(hwnd);
    Pump();
    const int filesAfter = OpenFileCount();

    const long growth = atEnd - afterFirstPass;
    std::printf("%s: files in a pass: %d, steps: %d\n", name, files, kSteps);
    std::printf(
        "%s: resident after the first pass: %.1f MB, at the end: %.1f MB, growth: %.3f MB\n", name,
        afterFirstPass / 1048576.0, atEnd / 1048576.0, growth / 1048576.0);
    std::printf("%s: open file descriptors before: %d, after: %d\n", name, filesBefore, filesAfter);
    const bool sound = growth < kAllowedGrowth && filesAfter == filesBefore;
    std::printf("%s soak: %s (growth below 1 MB, no descriptor left open)\n", name,
                sound ? "sound" : "NOT SOUND");
    return sound;
}

}  // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each line as it comes, over a long run
    InstallProgramResources();
    TempFolder folder;
    MakeFolder(folder);

    SaverSettings still;
    still.gif = true;
    still.info = true;
    Soak("default", still, folder);

    SaverSettings moving = still;
    moving.fade = 1000;
    moving.pan = true;
    moving.fit = true;
    moving.fullColor = true;
    moving.rotate = true;
    moving.subFolders = true;
    moving.webp = true;
    moving.heif = true;
    Soak("moving, every photo switch", moving, folder);
    return 0;
}
