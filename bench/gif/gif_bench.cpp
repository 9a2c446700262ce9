// Our GIF reader and writer against giflib on one 4000 × 3000 photographic picture (a smooth colour
// field with noise, quantised to 256 colours), made with giflib's encoder at start; prints
// ours/giflib for each.
#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "imagelib/codecs/gif_image.h"

namespace {

// Both readers and writers assume this size. BM_Giflib copies kWidth bytes per row, and
// BM_GiflibWriter writes kHeight lines of kWidth.
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// The GIF that WritePicture writes once in main, before any benchmark runs. Each reader iteration
// opens it anew.
std::string gPath;

// Builds three colour planes, quantises them with giflib, and writes them as one 8-bit image. It
// returns false at the first giflib failure.
bool WritePicture(const std::string& path) {
    const std::size_t count = static_cast<std::size_t>(kWidth) * kHeight;
    std::vector<GifByteType> red(count), green(count), blue(count), indices(count);
    // The fixed seed makes every run write the same picture, so timings can be compared between
    // runs.
    std::mt19937 random(42);
    std::normal_distribution<double> noise(0.0, 14.0);
    // Adds noise with a standard deviation of 14, then clamps to 0..255. For example, 250 plus 10
    // gives 255, and 2 minus 5 gives 0.
    auto level = [&](double v) {
        v += noise(random);
        return static_cast<GifByteType>(v < 0 ? 0 : v > 255 ? 255 : v);
    };
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * kWidth + x;
            const double u = static_cast<double>(x) / kWidth, v = static_cast<double>(y) / kHeight;
            red[i] = level(255 * u);
            green[i] = level(128 + 100 * std::sin(6.0 * u + 3.0 * v));
            blue[i] = level(255 * (1 - v) * (0.5 + 0.5 * std::cos(9.0 * u * v)));
        }
    }
    // The count goes into GifQuantizeBuffer and comes back out. The map has room for the 256
    // entries asked for.
    int colors = 256;
    std::vector<GifColorType> map(256);
    if (GifQuantizeBuffer(kWidth, kHeight, &colors, red.data(), green.data(), blue.data(),
                          indices.data(), map.data()) == GIF_ERROR) {
        return false;
    }
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    if (!gif)
        return false;
    // The table always gets 256 entries, whatever count quantising left in colors.
    ColorMapObject* table = GifMakeMapObject(256, map.data());
    // Eight bits of colour resolution and background index 0. The image is not interlaced and has
    // no local map, so the global table applies.
    bool ok = EGifPutScreenDesc(gif, kWidth, kHeight, 8, 0, table) != GIF_ERROR &&
              EGifPutImageDesc(gif, 0, 0, kWidth, kHeight, false, nullptr) != GIF_ERROR;
    // Rows go from top to bottom and stop at the first failure. Even then, the map is freed and
    // the file closed.
    for (int y = 0; ok && y < kHeight; ++y) {
        ok = EGifPutLine(gif, indices.data() + static_cast<std::size_t>(y) * kWidth, kWidth) !=
             GIF_ERROR;
    }
    GifFreeMapObject(table);
    return EGifCloseFile(gif, &error) != GIF_ERROR && ok;
}

void BM_OurReader(benchmark::State& state) {
    for (auto _ : state) {
        // Opening and decoding are both inside the timed loop, because the reader is built on the
        // path in each iteration.
        CGifImageImpl image(gPath.c_str());
        if (!image.ReadFile("") || !image.bits)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(image.bits);
    }
}
BENCHMARK(BM_OurReader)->Unit(benchmark::kMillisecond);

// giflib's whole-file read, then the rows copied into a bottom-up block as ours fills it.
void BM_Giflib(benchmark::State& state) {
    // The row width rounded up to a multiple of 4. For 4000 it stays 4000; 4001 would give 4004.
    const std::size_t stride = (kWidth + 3) / 4 * 4;
    for (auto _ : state) {
        int error = 0;
        GifFileType* gif = DGifOpenFileName(gPath.c_str(), &error);
        if (!gif || DGifSlurp(gif) == GIF_ERROR) {
            state.SkipWithError("giflib failed");
            if (gif)
                DGifCloseFile(gif, &error);
            // Leaves the timed loop after the skip, with the handle already closed.
            break;
        }
        const SavedImage& image = gif->SavedImages[0];
        std::vector<GifByteType> block(stride * kHeight);
        for (int y = 0; y < kHeight; ++y) {
            // Row y of giflib's top-down raster goes to row kHeight-1-y of the block. For example,
            // row 0 lands at row 2999.
            std::memcpy(block.data() + static_cast<std::size_t>(kHeight - 1 - y) * stride,
                        image.RasterBits + static_cast<std::size_t>(y) * kWidth, kWidth);
        }
        benchmark::DoNotOptimize(block.data());
        DGifCloseFile(gif, &error);
    }
}
BENCHMARK(BM_Giflib)->Unit(benchmark::kMillisecond);

// The picture as our reader gives it: what both writers write.
CGifImageImpl* gPicture = nullptr;
// Set in main beside gPath. Both writers overwrite this one file in every iteration.
std::string gOutPath;

void BM_OurWriter(benchmark::State& state) {
    for (auto _ : state) {
        // The picture read once in main is written again in each iteration, so only encoding and
        // output are timed.
        if (!gPicture->SaveFile(gOutPath.c_str()))
            state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_OurWriter)->Unit(benchmark::kMillisecond);

// giflib's encoder on the same indices and colour table, a line at a time from the bottom-up block.
void BM_GiflibWriter(benchmark::State& state) {
    // The palette is copied out once, before the timed loop, so the loop times only making the
    // table and encoding.
    std::vector<GifColorType> colors(256);
    for (int i = 0; i < 256; ++i) {
        gPicture->imagePalette->GetEntry(i, &colors[i].Red, &colors[i].Green, &colors[i].Blue);
    }
    for (auto _ : state) {
        int error = 0;
        GifFileType* gif = EGifOpenFileName(gOutPath.c_str(), false, &error);
        ColorMapObject* table = GifMakeMapObject(256, colors.data());
        bool ok = gif && EGifPutScreenDesc(gif, kWidth, kHeight, 8, 0, table) != GIF_ERROR &&
                  EGifPutImageDesc(gif, 0, 0, kWidth, kHeight, false, nullptr) != GIF_ERROR;
        // Goes from the last row to the first, stepping effWidth bytes per row, so the bottom-up
        // bits come out top-down as WritePicture wrote them.
        for (int y = kHeight - 1; ok && y >= 0; --y) {
            ok = EGifPutLine(gif, gPicture->bits + static_cast<std::size_t>(y) * gPicture->effWidth,
                             kWidth) != GIF_ERROR;
        }
        GifFreeMapObject(table);
        // A failed open, a failed close and a failed line all lead to the same skip. The map has
        // been freed before it.
        if (!gif || EGifCloseFile(gif, &error) == GIF_ERROR || !ok)
            state.SkipWithError("giflib failed");
    }
}
BENCHMARK(BM_GiflibWriter)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // The process id in the name keeps runs that happen at the same time from sharing one file.
    gPath = (std::filesystem::temp_directory_path() /
             ("slidora-gif-bench-" + std::to_string(getpid()) + ".gif"))
                .string();
    if (!WritePicture(gPath)) {
        std::fprintf(stderr, "cannot write the benchmark picture\n");
        return 1;
    }
    std::printf("picture: %d x %d, %ju bytes\n", kWidth, kHeight,
                static_cast<std::uintmax_t>(std::filesystem::file_size(gPath)));
    // Lives on main's stack. gPicture points at it only while RunAndPrintRatios runs the writers.
    CGifImageImpl picture(gPath.c_str());
    if (!picture.ReadFile("") || !picture.imagePalette) {
        std::fprintf(stderr, "cannot read the benchmark picture\n");
        return 1;
    }
    gPicture = &picture;
    gOutPath = gPath + ".out.gif";
    // Pairs each of ours with giflib's counterpart for the printed ratios.
    const int result =
        RunAndPrintRatios({{"BM_OurReader", "BM_Giflib"}, {"BM_OurWriter", "BM_GiflibWriter"}});
    // Both temporary files are removed whatever the result was.
    std::filesystem::remove(gPath);
    std::filesystem::remove(gOutPath);
    return result;
}
