// The show's read of a 12 MP photo shrunk to a 1920 x 1080 screen in full colour (a decode at a
// fraction of its size, then the area average) against libjpeg decoding the whole photo, which is
// where any viewer that shrinks afterwards starts. Before the timings, the shrunk picture against
// ImageMagick's box filter on the whole photo, the mean difference a channel: for the timed
// picture (a pattern with detail down to single pixels, which the decoder's scaling filters out
// where a box average keeps some of it) and for a smooth photo-like one (ImageMagick's plasma).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "imagelib/image_file.h"
#include "imagelib/picture_fit.h"
#include "slideshow/picture_preparation.h"
#include "tests/codecs/codec_fixtures.h"
#include "tests/support/box_reference.h"
#include "tests/support/temp_folder.h"

// After our headers: jpeglib.h defines TRUE and FALSE as macros.
#include <jpeglib.h>

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;

std::string gPhotoPath;

PictureReadHints FitHints() {
    PictureReadHints hints;
    hints.fullColor = true;
    hints.fitWidth = kScreenWidth;
    hints.fitHeight = kScreenHeight;
    return hints;
}

void BM_FitOurs(benchmark::State& state) {
    const PictureReadHints hints = FitHints();
    for (auto _ : state) {
        std::unique_ptr<CImageFile> picture(
            ReadPreparedPicture(gPhotoPath.c_str(), hints, nullptr));
        if (!picture->IsValid())
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(picture->GetBits());
    }
}

// libjpeg alone, the whole photo in full colour into one buffer.
void BM_FullDecodeBare(benchmark::State& state) {
    for (auto _ : state) {
        std::FILE* file = std::fopen(gPhotoPath.c_str(), "rb");
        jpeg_decompress_struct decoder;
        jpeg_error_mgr errors;
        decoder.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&decoder);
        jpeg_stdio_src(&decoder, file);
        jpeg_read_header(&decoder, TRUE);
        jpeg_start_decompress(&decoder);
        const std::size_t stride = static_cast<std::size_t>(decoder.output_width) * 3;
        std::vector<JSAMPLE> picture(stride * decoder.output_height);
        while (decoder.output_scanline < decoder.output_height) {
            JSAMPROW row = &picture[decoder.output_scanline * stride];
            jpeg_read_scanlines(&decoder, &row, 1);
        }
        jpeg_finish_decompress(&decoder);
        jpeg_destroy_decompress(&decoder);
        std::fclose(file);
        benchmark::DoNotOptimize(picture.data());
    }
}

BENCHMARK(BM_FitOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullDecodeBare)->Unit(benchmark::kMillisecond);

// The mean absolute difference a channel between our photo shrunk as the show reads it (decoded
// at a fraction of its size when the decoder can) and ImageMagick's box filter on the whole photo,
// to the same size; negative when ImageMagick is missing or fails.
double DifferenceFromImageMagick(const TempFolder& dir, const std::string& photo,
                                 bool decoderScaling) {
    PictureReadHints hints = FitHints();
    if (!decoderScaling) {
        hints.fitWidth = 0;
        hints.fitHeight = 0;
    }
    std::unique_ptr<CImageFile> ours(ReadPreparedPicture(photo.c_str(), hints, nullptr));
    if (!ours->IsValid())
        return -1;
    CImageImpl& picture = *ours->GetImpl();
    if (!decoderScaling && ShrinkToFit(picture, kScreenWidth, kScreenHeight) != 1)
        return -1;
    const std::optional<RgbSamples> theirs =
        BoxResizedByImageMagick(photo, picture.width, picture.height, dir / "magick.ppm");
    return theirs ? MeanDifference(SamplesOf(picture), *theirs) : -1;
}

}  // namespace

int main(int argc, char** argv) {
    InitializeMeasuringFor(argc, argv, 3);
    TempFolder dir;
    gPhotoPath = dir / "photo.jpg";
    JpegPicture photo;
    photo.width = kWidth;
    photo.height = kHeight;
    if (!WriteJpeg(gPhotoPath, photo)) {
        std::fprintf(stderr, "cannot write the test photo\n");
        return 1;
    }
    const std::string plasma = dir / "plasma.jpg";
    const std::string makePlasma =
        "convert -size 4000x3000 -seed 7 plasma:fractal -blur 0x1 "
        "-quality 90 '" +
        plasma + "' 2>/dev/null";
    const bool havePlasma = std::system(makePlasma.c_str()) == 0;
    // The figure the target holds for is the photo-like one. On the pattern, detail finer than
    // the 3/8 decode's pixels is dropped by the decoder's scaling where the box filter keeps part
    // of it (the more as it takes whole pixels by their centres rather than their covered parts),
    // so that one stays above 2 whatever the averaging after the decode.
    std::printf(
        "fitted 4000 x 3000 to 1440 x 1080 against ImageMagick -filter Box -resize, mean "
        "difference a channel in levels (target at most 2, for the photo-like picture):\n"
        "  photo-like (plasma):               %5.2f  (decoded whole, then averaged: %.2f)\n"
        "  synthetic fine detail (the timed): %5.2f  (decoded whole, then averaged: %.2f)\n",
        havePlasma ? DifferenceFromImageMagick(dir, plasma, true) : -1.0,
        havePlasma ? DifferenceFromImageMagick(dir, plasma, false) : -1.0,
        DifferenceFromImageMagick(dir, gPhotoPath, true),
        DifferenceFromImageMagick(dir, gPhotoPath, false));
    return RunAndPrintRatios({{"BM_FitOurs", "BM_FullDecodeBare"}});
}
