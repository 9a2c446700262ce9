// Our JPEG and PNG writers against bare libjpeg and libpng loops with the same settings (JPEG at
// quality 75, baseline; PNG 8-bit RGB with the library's default filtering and compression), on a
// 4000 x 3000 photographic picture made at start.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench/bench_ratio.h"
#include "imagelib/codecs/jpeg_image.h"
#include "imagelib/codecs/png_image.h"
#include "imagelib/picture_convert.h"
#include "tests/codecs/codec_fixtures.h"
#include "tests/support/temp_folder.h"

// After our headers: jpeglib.h defines TRUE and FALSE as macros.
#include <jpeglib.h>
#include <png.h>

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// The picture twice: as our writers hold it (bottom-up blue-green-red rows) and as the bare loops
// take it (top line first, red-green-blue).
CImageImpl* gPicture = nullptr;
std::vector<JSAMPLE> gRgb;
std::string gJpegPath;
std::string gPngPath;

// The writer is handed the picture for each write and gives it back after.
template <class Writer>
void WriteOurs(benchmark::State& state, const std::string& path) {
    Writer writer(path.c_str());
    for (auto _ : state) {
        SwapPicture(*gPicture, writer);
        const int written = writer.SaveFile("");
        SwapPicture(*gPicture, writer);
        if (!written) {
            state.SkipWithError("write failed");
        }
    }
}

void BM_JpegOurs(benchmark::State& state) {
    WriteOurs<CJpgImageImpl>(state, gJpegPath);
}

void BM_JpegBare(benchmark::State& state) {
    for (auto _ : state) {
        std::FILE* file = std::fopen(gJpegPath.c_str(), "wb");
        jpeg_compress_struct encoder;
        jpeg_error_mgr errors;
        encoder.err = jpeg_std_error(&errors);
        jpeg_create_compress(&encoder);
        jpeg_stdio_dest(&encoder, file);
        encoder.image_width = kWidth;
        encoder.image_height = kHeight;
        encoder.input_components = 3;
        encoder.in_color_space = JCS_RGB;
        jpeg_set_defaults(&encoder);
        jpeg_set_quality(&encoder, 75, TRUE);
        jpeg_start_compress(&encoder, TRUE);
        while (encoder.next_scanline < encoder.image_height) {
            JSAMPROW row = &gRgb[static_cast<std::size_t>(encoder.next_scanline) * kWidth * 3];
            jpeg_write_scanlines(&encoder, &row, 1);
        }
        jpeg_finish_compress(&encoder);
        jpeg_destroy_compress(&encoder);
        std::fclose(file);
    }
}

void BM_PngOurs(benchmark::State& state) {
    WriteOurs<CPngImageImpl>(state, gPngPath);
}

void BM_PngBare(benchmark::State& state) {
    for (auto _ : state) {
        std::FILE* file = std::fopen(gPngPath.c_str(), "wb");
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_init_io(png, file);
        png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < kHeight; ++y) {
            png_write_row(png, &gRgb[static_cast<std::size_t>(y) * kWidth * 3]);
        }
        png_write_end(png, info);
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
    }
}

BENCHMARK(BM_JpegOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngBare)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    InitializeMeasuringFor(argc, argv, 3);
    TempFolder dir;
    gJpegPath = dir / "photo.jpg";
    gPngPath = dir / "photo.png";

    CImageImpl picture;
    if (picture.Create(kWidth, kHeight, 24, COLOR_TYPE_RGB) == 0) {
        std::fprintf(stderr, "cannot make the benchmark picture\n");
        return 1;
    }
    gRgb.resize(static_cast<std::size_t>(kWidth) * kHeight * 3);
    for (int y = 0; y < kHeight; ++y) {
        BYTE* row = picture.bits + static_cast<std::size_t>(kHeight - 1 - y) * picture.effWidth;
        JSAMPLE* rgb = &gRgb[static_cast<std::size_t>(y) * kWidth * 3];
        for (int x = 0; x < kWidth; ++x) {
            for (int c = 0; c < 3; ++c) {
                rgb[3 * x + c] = PatternSample(x, y, c);
                row[3 * x + 2 - c] = rgb[3 * x + c];
            }
        }
    }
    gPicture = &picture;
    return RunAndPrintRatios({{"BM_JpegOurs", "BM_JpegBare"}, {"BM_PngOurs", "BM_PngBare"}});
}
