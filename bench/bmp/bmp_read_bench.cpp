// Reading a 4000 × 3000 24-bit BMP through CImageFile against reading the same file into a fresh
// buffer with one fread: the reader's own cost on top of the file's bytes.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_ratio.h"
#include "imagelib/codecs/bmp_image.h"
#include "imagelib/image_file.h"
#include "support/temp_folder.h"

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// The folder is a global, so the picture written into it stays there for every benchmark run, and
// it lasts until the program ends.
TempFolder folder;
std::string path;

void MakePicture() {
    path = folder / "picture.bmp";
    CBmpImageImpl image("");
    if (!image.Create(kWidth, kHeight, 24, -1))
        std::abort();
    for (int y = 0; y < kHeight; ++y) {
        // Rows are effWidth bytes apart, the padded row length. Here that is 4000 × 3 = 12000,
        // already a multiple of four.
        BYTE* row = image.bits + static_cast<std::size_t>(y) * image.effWidth;
        // The fill also covers any padding bytes. The values wrap modulo 256 through the cast to
        // BYTE.
        for (int i = 0; i < image.effWidth; ++i)
            row[i] = static_cast<BYTE>(i * 7 + y);
    }
    if (!image.SaveFile(path.c_str()))
        std::abort();
}

void BM_ReadBmp(benchmark::State& state) {
    for (auto _ : state) {
        CImageFile image(path.c_str(), IMAGE_FORMAT_UNKNOWN);
        if (!image.IsValid())
            std::abort();
        benchmark::DoNotOptimize(image.GetBits());
    }
}
BENCHMARK(BM_ReadBmp)->Unit(benchmark::kMillisecond);

void BM_Fread(benchmark::State& state) {
    // The size is read once, outside the loop, so each timed pass covers only the allocation, the
    // open, the single read and the close.
    const std::size_t size = std::filesystem::file_size(path);
    for (auto _ : state) {
        void* buffer = std::malloc(size);
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (!buffer || !file || std::fread(buffer, 1, size, file) != size)
            std::abort();
        std::fclose(file);
        benchmark::DoNotOptimize(buffer);
        std::free(buffer);
    }
}
BENCHMARK(BM_Fread)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // The picture must exist before any benchmark runs, because both benchmarks read path.
    MakePicture();
    // The pair takes the reader's time over the bare read's time.
    return RunAndPrintRatios({{"BM_ReadBmp", "BM_Fread"}});
}
