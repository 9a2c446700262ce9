// The slide show's drawing and its step.
// - StretchDraw of 1920 x 1080 pictures read from BMP files (8 bits with a palette selected as
//   the show selects it, and 24 bits), 1:1 onto a 1920 x 1080 surface and shrunk to a 152 x 112
//   preview, against Qt drawing the same picture (an indexed QImage with the same colours, or an
//   RGB888 one) onto a QImage with nearest-pixel scaling.
// - The transparent path against the opaque one on the same 8-bit picture.
// - One whole step of the show (ShowNextImage and the read of the next picture, which run side
//   by side) for a 1920 x 1080 BMP on a 1920 x 1080 window, against reading that file alone.
// CPU time of the whole process, since Qt converts large images on several threads.
#include <unistd.h>

#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_ratio.h"
#include "imagelib/codecs/bmp_image.h"
#include "imagelib/image_file.h"
#include "res/program_resources.h"
#include "slideshow/saver_wnd.h"
#include "support/fake_display.h"
#include "support/temp_folder.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kPreviewWidth = 152;
constexpr int kPreviewHeight = 112;

TempFolder folder;  // one folder per depth below it, each with one picture

std::string FolderOf(int depth) {
    return folder / std::to_string(depth) + "/";
}
std::string PathOf(int depth) {
    return FolderOf(depth) + "picture.bmp";
}

// A picture of many colours, written by the library's BMP writer.
void WritePicture(int depth) {
    std::filesystem::create_directory(FolderOf(depth));
    CBmpImageImpl image("");
    if (!image.Create(kWidth, kHeight, depth, depth == 8 ? COLOR_TYPE_PALETTE : COLOR_TYPE_RGB))
        std::abort();
    if (depth == 8) {
        BYTE rgb[256 * 3];
        for (int i = 0; i < 256; ++i) {
            rgb[3 * i] = static_cast<BYTE>(i * 97 + 13);
            rgb[3 * i + 1] = static_cast<BYTE>(i * 57 + 101);
            rgb[3 * i + 2] = static_cast<BYTE>(i * 31 + 7);
        }
        image.SetPaletteRGB(256, rgb);
    }
    for (int y = 0; y < kHeight; ++y) {
        BYTE* row = image.bits + static_cast<std::size_t>(y) * image.effWidth;
        for (int i = 0; i < image.effWidth; ++i)
            row[i] = static_cast<BYTE>(((i / 3) ^ (y / 2)) * 7 + i / 64);
    }
    if (!image.SaveFile(PathOf(depth).c_str()))
        std::abort();
}

// The same picture as Qt holds it: indexed with the palette's colours, or RGB888, top row first.
QImage QtImageOf(CImageFile& picture) {
    const int depth = picture.GetDepth();
    QImage image(kWidth, kHeight, depth == 8 ? QImage::Format_Indexed8 : QImage::Format_RGB888);
    if (depth == 8) {
        QList<QRgb> table;
        for (int i = 0; i < 256; ++i) {
            BYTE r = 0, g = 0, b = 0;
            picture.GetPalette()->GetEntry(i, &r, &g, &b);
            table.push_back(qRgb(r, g, b));
        }
        image.setColorTable(table);
    }
    for (int y = 0; y < kHeight; ++y) {
        const BYTE* row = picture.GetBits() + static_cast<std::size_t>(kHeight - 1 - y) *
                                                  static_cast<std::size_t>(picture.GetEffWidth());
        uchar* line = image.scanLine(y);
        for (int x = 0; x < kWidth; ++x) {
            if (depth == 8) {
                line[x] = row[x];
            } else {
                line[3 * x] = row[3 * x + 2];
                line[3 * x + 1] = row[3 * x + 1];
                line[3 * x + 2] = row[3 * x];
            }
        }
    }
    return image;
}

// StretchDraw as the window's paint does it: the picture's palette selected as a background
// palette around the call.
void BM_StretchDraw(benchmark::State& state, int depth, int width, int height, int transparent) {
    CImageFile picture(PathOf(depth).c_str(), IMAGE_FORMAT_UNKNOWN);
    if (!picture.IsValid())
        std::abort();
    picture.GetImpl()->transparentIndex = transparent;
    Surface surface;
    surface.Resize(kWidth, kHeight);
    MemoryDC dc(&surface);
    for (auto _ : state) {
        CPalette* previous = nullptr;
        if (CPalette* palette = picture.GetPalette()) {
            previous = dc.SelectPalette(palette, TRUE);
            dc.RealizePalette();
        }
        picture.StretchDraw(&dc, 0, 0, width, height, 0, 0, -1, -1);
        if (previous)
            dc.SelectPalette(previous, TRUE);
        benchmark::DoNotOptimize(surface.pixels.data());
        benchmark::ClobberMemory();
    }
}

void BM_QtDraw(benchmark::State& state, int depth, int width, int height) {
    CImageFile picture(PathOf(depth).c_str(), IMAGE_FORMAT_UNKNOWN);
    if (!picture.IsValid())
        std::abort();
    const QImage image = QtImageOf(picture);
    QImage surface(kWidth, kHeight, QImage::Format_RGB32);
    surface.fill(Qt::black);
    QPainter painter(&surface);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (auto _ : state) {
        painter.drawImage(QRect(0, 0, width, height), image, QRect(0, 0, kWidth, kHeight));
        benchmark::DoNotOptimize(surface.constBits());
        benchmark::ClobberMemory();
    }
}

// The timer's step on a full-screen window over a folder of one picture: free the old picture,
// take the one read ahead and paint background and picture, then wait for the next read.
void BM_ShowNextImage(benchmark::State& state, int depth) {
    FakeDisplay::Install();
    SaverSettings settings;
    settings.imagePath = FolderOf(depth).c_str();
    auto* window = new CSaverWnd(settings);
    const RECT rect{0, 0, kWidth, kHeight};
    if (!window->Create(WS_EX_TOPMOST, WS_POPUP | WS_VISIBLE, &rect, nullptr))
        std::abort();
    for (auto _ : state) {
        window->ShowNextImage();
        window->WaitForPicture();
    }
    window->DestroyWindow();
    DrainMessages();
}

void BM_ReadFile(benchmark::State& state, int depth) {
    for (auto _ : state) {
        CImageFile picture(PathOf(depth).c_str(), IMAGE_FORMAT_UNKNOWN);
        if (!picture.IsValid())
            std::abort();
        benchmark::DoNotOptimize(picture.GetBits());
    }
}

void Register(const char* name, auto function, auto... args) {
    benchmark::RegisterBenchmark(name, function, args...)
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime();
}

}  // namespace

int main(int argc, char** argv) {
    InstallProgramResources();
    WritePicture(8);
    WritePicture(24);

    Register("StretchDraw8_full", BM_StretchDraw, 8, kWidth, kHeight, -1);
    Register("Qt8_full", BM_QtDraw, 8, kWidth, kHeight);
    Register("StretchDraw8_preview", BM_StretchDraw, 8, kPreviewWidth, kPreviewHeight, -1);
    Register("Qt8_preview", BM_QtDraw, 8, kPreviewWidth, kPreviewHeight);
    Register("StretchDraw24_full", BM_StretchDraw, 24, kWidth, kHeight, -1);
    Register("Qt24_full", BM_QtDraw, 24, kWidth, kHeight);
    Register("StretchDraw24_preview", BM_StretchDraw, 24, kPreviewWidth, kPreviewHeight, -1);
    Register("Qt24_preview", BM_QtDraw, 24, kPreviewWidth, kPreviewHeight);
    Register("StretchDraw8Transparent_full", BM_StretchDraw, 8, kWidth, kHeight, 5);
    Register("ShowNextImage24", BM_ShowNextImage, 24);
    Register("ReadFile24", BM_ReadFile, 24);
    Register("ShowNextImage8", BM_ShowNextImage, 8);
    Register("ReadFile8", BM_ReadFile, 8);

    benchmark::Initialize(&argc, argv);
    // Measuring the process's CPU time adds this to each run's name.
    const std::string cpu = "/process_time";
    const std::pair<const char*, const char*> pairs[] = {
        {"StretchDraw8_full", "Qt8_full"},
        {"StretchDraw8_preview", "Qt8_preview"},
        {"StretchDraw24_full", "Qt24_full"},
        {"StretchDraw24_preview", "Qt24_preview"},
        {"StretchDraw8Transparent_full", "StretchDraw8_full"},
        {"ShowNextImage24", "ReadFile24"},
        {"ShowNextImage8", "ReadFile8"},
    };
    std::vector<std::pair<std::string, std::string>> named;
    for (const auto& [ours, reference] : pairs)
        named.emplace_back(ours + cpu, reference + cpu);
    return RunAndPrintRatios(named);
}
