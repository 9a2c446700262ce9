// Our WebP and HEIF readers against bare libwebp and libheif loops that decode the same picture
// into one buffer, on photograph-like pictures of 1920 x 1080 made at start: WebP lossy, WebP
// lossless with alpha (our reader composites it), HEIC.
#include <benchmark/benchmark.h>
#include <libheif/heif.h>
#include <png.h>
#include <webp/decode.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "bench/bench_ratio.h"
#include "imagelib/codecs/heif_image.h"
#include "imagelib/codecs/webp_image.h"
#include "tests/codecs/photo_fixtures.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

std::string gLossyPath;
std::string gAlphaPath;
std::string gHeicPath;

const std::string& WebpPath(const benchmark::State& state) {
    return state.range(0) == 0 ? gLossyPath : gAlphaPath;
}

template <class Image>
void ReadOurs(benchmark::State& state, const std::string& path) {
    for (auto _ : state) {
        Image image(path.c_str());
        if (image.ReadFile("") != 1) {
            state.SkipWithError("read failed");
        }
        benchmark::DoNotOptimize(image.bits);
    }
}

void BM_WebpOurs(benchmark::State& state) {
    ReadOurs<CWebpImageImpl>(state, WebpPath(state));
}

// libwebp alone: the file into memory in one read, decoded in one call into one buffer that
// nothing fills beforehand, blue-green-red, or blue-green-red-alpha for the picture with alpha.
void BM_WebpBare(benchmark::State& state) {
    for (auto _ : state) {
        std::ifstream in(WebpPath(state), std::ios::binary | std::ios::ate);
        std::string file(static_cast<std::size_t>(in.tellg()), '\0');
        in.seekg(0);
        in.read(file.data(), static_cast<std::streamsize>(file.size()));
        const auto* data = reinterpret_cast<const std::uint8_t*>(file.data());
        WebPBitstreamFeatures features;
        WebPGetFeatures(data, file.size(), &features);
        const int bytes = features.has_alpha ? 4 : 3;
        const int stride = bytes * features.width;
        const std::size_t size = static_cast<std::size_t>(stride) * features.height;
        const auto picture = std::make_unique_for_overwrite<std::uint8_t[]>(size);
        const std::uint8_t* decoded =
            features.has_alpha
                ? WebPDecodeBGRAInto(data, file.size(), picture.get(), size, stride)
                : WebPDecodeBGRInto(data, file.size(), picture.get(), size, stride);
        if (decoded == nullptr) {
            state.SkipWithError("decode failed");
        }
        benchmark::DoNotOptimize(picture.get());
    }
}

void BM_HeifOurs(benchmark::State& state) {
    ReadOurs<CHeifImageImpl>(state, gHeicPath);
}

// libheif alone: the primary picture decoded as interleaved red-green-blue, kept as the library
// hands it over.
void BM_HeifBare(benchmark::State& state) {
    for (auto _ : state) {
        heif_context* context = heif_context_alloc();
        heif_image_handle* handle = nullptr;
        heif_image* picture = nullptr;
        if (heif_context_read_from_file(context, gHeicPath.c_str(), nullptr).code !=
                heif_error_Ok ||
            heif_context_get_primary_image_handle(context, &handle).code != heif_error_Ok ||
            heif_decode_image(handle, &picture, heif_colorspace_RGB, heif_chroma_interleaved_RGB,
                              nullptr)
                    .code != heif_error_Ok) {
            state.SkipWithError("decode failed");
        }
        int stride = 0;
        benchmark::DoNotOptimize(
            heif_image_get_plane_readonly(picture, heif_channel_interleaved, &stride));
        heif_image_release(picture);
        heif_image_handle_release(handle);
        heif_context_free(context);
    }
}

// The libraries may decode on threads of their own: the time of the whole process counts.
BENCHMARK(BM_WebpOurs)->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WebpBare)->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeifOurs)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeifBare)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    InitializeMeasuringFor(argc, argv, 3);
    TempFolder dir;
    gLossyPath = dir / "photo.webp";
    gAlphaPath = dir / "alpha.webp";
    gHeicPath = dir / "photo.heic";
    const PngPicture photo = MakePngPicture(kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, false);
    if (!WriteWebp(gLossyPath, photo, 80) ||
        !WriteWebp(gAlphaPath,
                   MakePngPicture(kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB_ALPHA, false)) ||
        !WriteHeic(gHeicPath, photo)) {
        std::fprintf(stderr, "cannot write the benchmark pictures\n");
        return 1;
    }
    return RunAndPrintRatios({{"BM_WebpOurs/0/process_time", "BM_WebpBare/0/process_time"},
                              {"BM_WebpOurs/1/process_time", "BM_WebpBare/1/process_time"},
                              {"BM_HeifOurs/process_time", "BM_HeifBare/process_time"}});
}
