// StretchDIBits of 1920 x 1080 pictures (8 bits through a selected palette, and 24 bits) onto a
// 1920 x 1080 surface, 1:1, scaled to 1280 x 720 and shrunk to a 152 x 112 preview, against
// QPainter::drawImage of the same picture onto a QImage with Qt::FastTransformation (nearest
// pixel). Prints ours/Qt for each case; below 1 means we are faster.
// Two ratios: wall clock, and CPU time of the whole process (Qt converts large images on several
// threads, so the calling thread's CPU time would miss part of its work). On a busy machine the
// CPU ratio is the steadier one.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/gdi/dc.h"
#include "platform/gdi/dib_draw.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_objects.h"
#include "support/dib_fixture.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

struct Size {
    int width;
    int height;
};

const std::pair<const char*, Size> kTargets[] = {
    {"1:1", {kWidth, kHeight}}, {"to 1280x720", {1280, 720}}, {"to 152x112", {152, 112}}};

std::uint32_t PaletteColor(int i) {
    return (static_cast<std::uint32_t>(i * 97 + 13) & 0xFF) << 16 |
           (static_cast<std::uint32_t>(i * 57 + 101) & 0xFF) << 8 |
           (static_cast<std::uint32_t>(i * 31 + 7) & 0xFF);
}

// Index of the picture's pixel (x, y), y counted from the top.
int PixelIndex(int x, int y) {
    return (((x / 3) ^ (y / 2)) * 7 + x / 64) & 0xFF;
}

// The same pixels as a bottom-up DIB and as a QImage.
struct Picture {
    std::vector<std::uint8_t> header;  // BITMAPINFOHEADER and table
    std::vector<std::uint8_t> bits;
    QImage image;
    UINT colorUse = DIB_RGB_COLORS;
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(header.data()); }
};

// As the image library holds a palette picture: a table of the indices 0 to 255, drawn with
// DIB_PAL_COLORS through the palette selected into the device context.
Picture EightBit() {
    Picture p;
    BITMAPINFOHEADER h = dibtest::MakeHeader(kWidth, kHeight, 8, BI_RGB);
    h.biClrUsed = 256;
    const std::size_t stride = (kWidth + 3) & ~3;
    h.biSizeImage = static_cast<DWORD>(stride * kHeight);
    p.header.resize(sizeof(h) + 512);
    std::memcpy(p.header.data(), &h, sizeof(h));
    for (WORD i = 0; i < 256; ++i)
        std::memcpy(p.header.data() + sizeof(h) + 2 * i, &i, 2);
    p.colorUse = DIB_PAL_COLORS;
    p.bits.resize(h.biSizeImage);
    p.image = QImage(kWidth, kHeight, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < 256; ++i)
        table.push_back(0xFF000000u | PaletteColor(i));
    p.image.setColorTable(table);
    for (int y = 0; y < kHeight; ++y) {
        std::uint8_t* row = p.bits.data() + (kHeight - 1 - y) * stride;
        for (int x = 0; x < kWidth; ++x) {
            row[x] = static_cast<std::uint8_t>(PixelIndex(x, y));
            p.image.scanLine(y)[x] = row[x];
        }
    }
    return p;
}

Picture TwentyFourBit() {
    Picture p;
    BITMAPINFOHEADER h = dibtest::MakeHeader(kWidth, kHeight, 24, BI_RGB);
    const std::size_t stride = (kWidth * 3 + 3) & ~3;
    h.biSizeImage = static_cast<DWORD>(stride * kHeight);
    p.header.resize(sizeof(h));
    std::memcpy(p.header.data(), &h, sizeof(h));
    p.bits.resize(h.biSizeImage);
    p.image = QImage(kWidth, kHeight, QImage::Format_RGB888);
    for (int y = 0; y < kHeight; ++y) {
        std::uint8_t* row = p.bits.data() + (kHeight - 1 - y) * stride;
        std::uint8_t* line = p.image.scanLine(y);
        for (int x = 0; x < kWidth; ++x) {
            const std::uint32_t c = PaletteColor(PixelIndex(x, y)) ^ (x * 0x010203u);
            row[3 * x] = static_cast<std::uint8_t>(c);  // blue, green, red
            row[3 * x + 1] = static_cast<std::uint8_t>(c >> 8);
            row[3 * x + 2] = static_cast<std::uint8_t>(c >> 16);
            line[3 * x] = row[3 * x + 2];  // red, green, blue
            line[3 * x + 1] = row[3 * x + 1];
            line[3 * x + 2] = row[3 * x];
        }
    }
    return p;
}

const Picture& PictureOf(int depth) {
    static const Picture eight = EightBit();
    static const Picture twentyFour = TwentyFourBit();
    return depth == 8 ? eight : twentyFour;
}

void Ours(benchmark::State& state, int depth, Size target) {
    const Picture& picture = PictureOf(depth);
    Surface surface;
    surface.Resize(kWidth, kHeight);
    MemoryDC dc(&surface);
    std::vector<std::uint8_t> lp(4 + 4 * 256);
    auto* description = reinterpret_cast<LOGPALETTE*>(lp.data());
    description->palVersion = 0x300;
    description->palNumEntries = 256;
    for (int i = 0; i < 256; ++i) {
        const std::uint32_t c = PaletteColor(i);
        description->palPalEntry[i] = {BYTE(c >> 16), BYTE(c >> 8), BYTE(c), 0};
    }
    CPalette palette;
    palette.CreatePalette(description);
    CPalette* old = dc.SelectPalette(&palette, TRUE);
    SetStretchBltMode(dc.m_hDC, COLORONCOLOR);
    for (auto _ : state) {
        StretchDIBits(dc.m_hDC, 0, 0, target.width, target.height, 0, 0, kWidth, kHeight,
                      picture.bits.data(), picture.Info(), picture.colorUse, SRCCOPY);
        benchmark::DoNotOptimize(surface.pixels.data());
        benchmark::ClobberMemory();
    }
    dc.SelectPalette(old, TRUE);
}

void Reference(benchmark::State& state, int depth, Size target) {
    const Picture& picture = PictureOf(depth);
    QImage surface(kWidth, kHeight, QImage::Format_RGB32);
    surface.fill(Qt::black);
    QPainter painter(&surface);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);  // Qt::FastTransformation
    for (auto _ : state) {
        painter.drawImage(QRect(0, 0, target.width, target.height), picture.image,
                          QRect(0, 0, kWidth, kHeight));
        benchmark::DoNotOptimize(surface.constBits());
        benchmark::ClobberMemory();
    }
}

// Collects the times of every run (the median of repetitions, when repeated) to print ours/Qt.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (!single && run.aggregate_name != "median")
                continue;
            const std::string name = run.run_name.function_name;
            times_[name] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
        }
    }

    void PrintRatios() const {
        std::printf("\nratio ours/Qt (below 1: ours is faster)\n");
        std::printf("  %-22s %8s %8s\n", "", "wall", "cpu");
        for (const auto& [name, time] : times_) {
            if (name.rfind("Ours/", 0) != 0)
                continue;
            const auto qt = times_.find("Qt/" + name.substr(5));
            if (qt == times_.end() || qt->second.wall <= 0 || qt->second.cpu <= 0)
                continue;
            std::printf("  %-22s %8.2f %8.2f\n", name.substr(5).c_str(),
                        time.wall / qt->second.wall, time.cpu / qt->second.cpu);
        }
    }

private:
    struct Times {
        double wall;
        double cpu;
    };
    std::map<std::string, Times> times_;
};

}  // namespace

int main(int argc, char** argv) {
    for (int depth : {8, 24}) {
        for (const auto& [label, size] : kTargets) {
            const std::string name = std::to_string(depth) + "-bit " + label;
            benchmark::RegisterBenchmark(("Ours/" + name).c_str(), Ours, depth, size)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MeasureProcessCPUTime();
            benchmark::RegisterBenchmark(("Qt/" + name).c_str(), Reference, depth, size)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MeasureProcessCPUTime();
        }
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
