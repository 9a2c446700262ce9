// Our JPEG and PNG readers against bare libjpeg and libpng loops with the same settings, on
// pictures of photographic content made at start: 4000 x 3000 (also 1920 x 1080 for JPEG).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench/bench_ratio.h"
#include "imagelib/codecs/jpeg_image.h"
#include "imagelib/codecs/png_image.h"
#include "tests/codecs/codec_fixtures.h"
#include "tests/support/temp_folder.h"

// After our headers: jpeglib.h defines TRUE and FALSE as macros.
#include <jpeglib.h>
#include <png.h>

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int kSmallWidth = 1920;
constexpr int kSmallHeight = 1080;

// The paths are set in main before the benchmarks run.
std::string gJpegPath;
std::string gSmallJpegPath;
std::string gPngPath;

// The JPEG benchmarks take the picture's width as their argument.
const std::string& JpegPath(const benchmark::State& state) {
    // Any argument other than 1920 selects the 4000 × 3000 picture.
    return state.range(0) == kSmallWidth ? gSmallJpegPath : gJpegPath;
}

void BM_JpegOurs(benchmark::State& state) {
    for (auto _ : state) {
        CJpgImageImpl image(JpegPath(state).c_str());
        // Any result other than 1 counts as a failed read. The run is then marked with an error
        // instead of being timed as if it had succeeded.
        if (image.ReadFile("") != 1) {
            state.SkipWithError("read failed");
        }
        benchmark::DoNotOptimize(image.bits);
    }
}

// libjpeg alone: the same quantisation, every line into one picture buffer, the colour map kept.
void BM_JpegBare(benchmark::State& state) {
    for (auto _ : state) {
        std::FILE* file = std::fopen(JpegPath(state).c_str(), "rb");
        jpeg_decompress_struct decoder;
        jpeg_error_mgr errors;
        // The error manager has to be in place before jpeg_create_decompress, which reports
        // through it.
        decoder.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&decoder);
        jpeg_stdio_src(&decoder, file);
        jpeg_read_header(&decoder, TRUE);
        // libjpeg takes decompression settings only between jpeg_read_header and
        // jpeg_start_decompress. Quantising makes the output one colour index a pixel.
        decoder.quantize_colors = TRUE;
        decoder.desired_number_of_colors = 128;
        jpeg_start_decompress(&decoder);
        std::vector<JSAMPLE> colormap(decoder.colormap[0], decoder.colormap[0] + 3 * 256);
        // With one index byte a pixel, the buffer is width × height bytes. For the large picture
        // that is 4000 × 3000 = 12,000,000 bytes.
        std::vector<JSAMPLE> picture(static_cast<std::size_t>(decoder.output_width) *
                                     decoder.output_height);
        while (decoder.output_scanline < decoder.output_height) {
            // output_scanline advances with each jpeg_read_scanlines call, so each line lands at
            // its own offset and the loop ends after the last line.
            JSAMPROW row =
                &picture[static_cast<std::size_t>(decoder.output_scanline) * decoder.output_width];
            jpeg_read_scanlines(&decoder, &row, 1);
        }
        jpeg_finish_decompress(&decoder);
        // The file is closed only after the decoder that reads from it has been destroyed.
        jpeg_destroy_decompress(&decoder);
        std::fclose(file);
        benchmark::DoNotOptimize(picture.data());
    }
}

void BM_PngOurs(benchmark::State& state) {
    for (auto _ : state) {
        CPngImageImpl image(gPngPath.c_str());
        if (image.ReadFile("") != 1) {
            state.SkipWithError("read failed");
        }
        benchmark::DoNotOptimize(image.bits);
    }
}

// libpng alone: the same transformations, every row into one picture buffer.
void BM_PngBare(benchmark::State& state) {
    for (auto _ : state) {
        std::FILE* file = std::fopen(gPngPath.c_str(), "rb");
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_init_io(png, file);
        png_read_info(png, info);
        // The fields are index, red, green, blue and gray, so alpha is composited onto red 31,
        // green 127, blue 255 with a gamma of 1.0.
        const png_color_16 background = {0, 31, 127, 255, 0};
        png_set_background(png, &background, PNG_BACKGROUND_GAMMA_SCREEN, 0, 1.0);
        if (png_get_bit_depth(png, info) == 16) {
            png_set_strip_16(png);
        }
        png_set_bgr(png);
        // This gives the number of passes: 1 for a plain picture, 7 for an Adam7 one. Reading
        // every row on each pass leaves the whole picture in the buffer.
        const int passes = png_set_interlace_handling(png);
        // This must follow the transformations so that the row size it reports is the transformed
        // one.
        png_read_update_info(png, info);
        // After the transformations, an 8-bit RGB row is 4000 × 3 = 12000 bytes.
        const std::size_t rowBytes = png_get_rowbytes(png, info);
        const png_uint_32 height = png_get_image_height(png, info);
        std::vector<png_byte> picture(rowBytes * height);
        for (int pass = 0; pass < passes; ++pass) {
            for (png_uint_32 y = 0; y < height; ++y) {
                png_read_row(png, &picture[y * rowBytes], nullptr);
            }
        }
        png_read_end(png, info);
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        benchmark::DoNotOptimize(picture.data());
    }
}

// The argument is the picture's width. It also appears in the run names, such as BM_JpegOurs/4000,
// that main pairs up.
BENCHMARK(BM_JpegOurs)->Arg(kWidth)->Arg(kSmallWidth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegBare)->Arg(kWidth)->Arg(kSmallWidth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngBare)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    InitializeMeasuringFor(argc, argv, 3);
    // The folder lives until main returns, which covers every run.
    TempFolder dir;
    gJpegPath = dir / "photo.jpg";
    gSmallJpegPath = dir / "small-photo.jpg";
    gPngPath = dir / "photo.png";
    JpegPicture jpeg;
    jpeg.width = kWidth;
    jpeg.height = kHeight;
    JpegPicture smallJpeg;
    smallJpeg.width = kSmallWidth;
    smallJpeg.height = kSmallHeight;
    // The writes short-circuit: after the first failure, the rest are not attempted and the
    // program returns 1 without measuring.
    if (!WriteJpeg(gJpegPath, jpeg) || !WriteJpeg(gSmallJpegPath, smallJpeg) ||
        !WritePng(gPngPath, MakePngPicture(kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, false))) {
        std::fprintf(stderr, "cannot write the benchmark pictures\n");
        return 1;
    }
    // The names carry the argument suffix given at registration, so each width gets its own ratio.
    return RunAndPrintRatios({{"BM_JpegOurs/4000", "BM_JpegBare/4000"},
                              {"BM_JpegOurs/1920", "BM_JpegBare/1920"},
                              {"BM_PngOurs", "BM_PngBare"}});
}
