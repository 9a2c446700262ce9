// The moving show's pixel loops on a 1920 x 1080 frame, against filling the same frame by plain
// copies of the picture's rows (what memory allows):
// - a filtered frame: a view zoomed in at fractions of a pixel, and one at the picture's own scale
//   between pixels (a pan);
// - a fade's mix: each row of the frame mixed with a row of the next one;
// - a plain copy: a view at whole pixels, which the sampler copies.
// The filtering and mixing run in each set of loops the processor runs (0 portable, 1 SSE2,
// 2 AVX2), the fastest of them also against the portable ones.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_ratio.h"
#include "slideshow/frame_pixels.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// A picture a little larger than the frame, of many colours.
Surface MakePicture() {
    Surface picture;
    picture.Resize(kWidth + 64, kHeight + 64);
    std::uint32_t seed = 12345;
    for (std::uint32_t& pixel : picture.pixels) {
        seed = seed * 1664525u + 1013904223u;
        pixel = 0xFF000000u | (seed >> 8);
    }
    return picture;
}

const Surface& Picture() {
    static const Surface picture = MakePicture();
    return picture;
}

// The loops of the benchmark's argument, or none when the processor lacks them.
bool LoopsOf(benchmark::State& state, PixelLoops& loops) {
    loops = static_cast<PixelLoops>(state.range(0));
    if (RunsPixelLoops(loops))
        return true;
    state.SkipWithError("the processor lacks these instructions");
    return false;
}

void DrawFrame(benchmark::State& state, const PanView& view, PixelLoops loops) {
    Surface frame;
    frame.Resize(kWidth, kHeight);
    for (auto _ : state) {
        const ViewSampler sampler(Picture(), view, kWidth, kHeight, loops);
        for (int y = 0; y < kHeight; ++y)
            sampler.FillRow(y, frame.Row(y));
        benchmark::DoNotOptimize(frame.pixels.data());
        benchmark::ClobberMemory();
    }
}

void BM_PlainCopy(benchmark::State& state) {
    DrawFrame(state, {32, 32, kWidth, kHeight}, FastestPixelLoops());
}

void BM_FilteredZoom(benchmark::State& state) {
    PixelLoops loops = PixelLoops::Portable;
    if (LoopsOf(state, loops))
        DrawFrame(state, {100.37, 50.61, kWidth * 0.8, kHeight * 0.8}, loops);
}

void BM_FilteredPan(benchmark::State& state) {
    PixelLoops loops = PixelLoops::Portable;
    if (LoopsOf(state, loops))
        DrawFrame(state, {20.5, 30.25, kWidth, kHeight}, loops);
}

void BM_FadeMix(benchmark::State& state) {
    PixelLoops loops = PixelLoops::Portable;
    if (!LoopsOf(state, loops))
        return;
    Surface frame;
    frame.Resize(kWidth, kHeight);
    const std::uint32_t* over = Picture().Row(7);
    for (auto _ : state) {
        for (int y = 0; y < kHeight; ++y)
            MixRows(frame.Row(y), over, kWidth, 100, loops);
        benchmark::DoNotOptimize(frame.pixels.data());
        benchmark::ClobberMemory();
    }
}

void EachLoops(benchmark::internal::Benchmark* benchmark) {
    for (PixelLoops loops : {PixelLoops::Portable, PixelLoops::Sse2, PixelLoops::Avx2})
        benchmark->Arg(static_cast<int>(loops));
    benchmark->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilteredZoom)->Apply(EachLoops);
BENCHMARK(BM_FilteredPan)->Apply(EachLoops);
BENCHMARK(BM_FadeMix)->Apply(EachLoops);

}  // namespace

int main(int argc, char** argv) {
    InitializeMeasuringFor(argc, argv, 2);
    const std::string fastest = "/" + std::to_string(static_cast<int>(FastestPixelLoops()));
    const std::string portable = "/" + std::to_string(static_cast<int>(PixelLoops::Portable));
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const char* name : {"BM_FilteredZoom", "BM_FilteredPan", "BM_FadeMix"}) {
        pairs.emplace_back(name + fastest, "BM_PlainCopy");
        pairs.emplace_back(name + fastest, name + portable);
    }
    return RunAndPrintRatios(pairs);
}
