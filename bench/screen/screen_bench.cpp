// What a user feels, measured from outside on a private 1920 x 1080 Xvfb:
// - input latency: the real program on 4000 x 3000 JPEGs (and, as the reference, 1920 x 1080
//   BMPs) with WaitSec=1; a key pressed through XTest at 20 moments spread over a cycle; the time
//   until the server unmaps the window. Median and worst of each, and the ratio of the worsts.
// - on the beat: the pictures of 20 ticks appear on screen (Damage on the root window); how long
//   after its tick each appears (the timer starts when the window is made, which its mapping
//   shows), median and worst.
// - start: from exec to the first picture on screen, median of 15, against feh (--fullscreen
//   --zoom 100) showing the same file on the same server, as a ratio.
// - photos: with Fit=1 FullColor=1, the start against feh --fullscreen --scale-down, and the
//   beat and memory on 4000 x 3000 JPEGs.
// Usage: screen_bench [--start-only | --photos-only] [path of the slidora program to measure]

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "bench/median.h"
#include "bench/process_use.h"
#include "bench/screen_watch.h"
#include "codecs/codec_fixtures.h"
#include "imagelib/codecs/bmp_image.h"
#include "support/child_process.h"
#include "support/program_copy.h"
#include "support/temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
constexpr int kPresses = 20;
constexpr int kTicks = 20;
constexpr int kStarts = 15;

double Worst(const std::vector<double>& v) {
    return v.empty() ? -1 : *std::max_element(v.begin(), v.end());
}

// A 24-bit BMP of the photograph-like pattern, written by the library's BMP writer.
bool WritePatternBmp(const std::string& path, int width, int height) {
    CBmpImageImpl image(path.c_str());
    if (!image.Create(width, height, 24, COLOR_TYPE_RGB))
        return false;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int top = height - 1 - y;
            image.SetColor(x, y, PatternSample(x, top, 0), PatternSample(x, top, 1),
                           PatternSample(x, top, 2));
        }
    }
    return image.SaveFile(path.c_str()) != 0;
}

class Bench {
public:
    explicit Bench(std::string program) : program_(std::move(program)) {}

    bool SetUp() {
        if (!server_.Start(kScreenWidth, kScreenHeight, {"-br"})) {
            std::printf("no Xvfb\n");
            return false;
        }
        env_ = EnvironmentWith({"DISPLAY=" + server_.Display()},
                               {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY"});
        if (!watch_.Open(server_.Display())) {
            std::printf("no X connection with the Damage extension\n");
            return false;
        }
        feh_ = FindProgram("feh");
        CopyProgram(program_, folder_ / "slidora");
        JpegPicture photo;
        photo.width = 4000;
        photo.height = 3000;
        JpegPicture screen;
        screen.width = kScreenWidth;
        screen.height = kScreenHeight;
        bool written = true;
        for (const char* name : {"large", "bmp", "screen", "empty"})
            std::filesystem::create_directory(folder_ / name);
        for (int i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i);
            written = written && WriteJpeg(folder_ / ("large/" + n + ".jpg"), photo);
            written = written &&
                      WritePatternBmp(folder_ / ("bmp/" + n + ".bmp"), kScreenWidth, kScreenHeight);
        }
        written = written && WriteJpeg(folder_ / "screen/0.jpg", screen);
        if (!written)
            std::printf("could not write the pictures\n");
        return written;
    }

    // The key press to the window gone, at kPresses moments over the second cycle of the show.
    std::vector<double> Latencies(const std::string& pictures) {
        std::vector<double> latencies;
        for (int k = 0; k < kPresses; ++k) {
            ChildProcess slidora;
            const std::optional<Clock::time_point> mapped = StartSlidora(slidora, pictures);
            if (!mapped)
                continue;
            std::this_thread::sleep_until(*mapped + 1000ms + k * (1000ms / kPresses));
            watch_.Drain();
            watch_.PressKey();
            const Clock::time_point pressed = Clock::now();
            const auto gone = watch_.WaitFor(ScreenWatch::Seen::kUnmapped, pressed + 5s);
            if (gone)
                latencies.push_back(Milliseconds(*gone - pressed));
            slidora.WaitExit(5000ms);
        }
        return latencies;
    }

    // How long after its tick each tick's picture reaches the screen; skipped counts the ticks
    // that brought no picture (skipped while a late picture was still being read).
    std::vector<double> Beat(const std::string& pictures, int* skipped, double* peakMb,
                             const std::string& keys = "") {
        *skipped = 0;
        *peakMb = -1;
        std::vector<double> offsets;
        ChildProcess slidora;
        const std::optional<Clock::time_point> mapped = StartSlidora(slidora, pictures, keys);
        if (!mapped)
            return offsets;
        // The window is mapped when it is made, and the timer starts with it: tick k is due k
        // seconds after the mapping. The paints of the ticks (damage less than 200 ms apart is
        // one paint) each belong to the last tick before them.
        std::vector<Clock::time_point> paints;
        std::this_thread::sleep_until(*mapped + 500ms);
        watch_.Drain();
        const Clock::time_point end = *mapped + (kTicks + 1) * 1000ms;
        while (static_cast<int>(paints.size()) < kTicks) {
            const auto at = watch_.WaitFor(ScreenWatch::Seen::kDamaged, end);
            if (!at)
                break;
            if (paints.empty() || *at - paints.back() > 200ms)
                paints.push_back(*at);
        }
        int lastTick = 0;
        for (const Clock::time_point paint : paints) {
            const double since = Milliseconds(paint - *mapped);
            const int tick = static_cast<int>((since + 100) / 1000);
            offsets.push_back(since - tick * 1000.0);
            *skipped += std::max(0, tick - lastTick - 1);
            lastTick = tick;
        }
        *peakMb = PeakResidentMb(slidora.Pid());
        slidora.Kill();
        return offsets;
    }

    // The peak memory of the program showing its no-picture message, in MB.
    double BaselineMb() {
        ChildProcess slidora;
        WriteSettings("empty");
        watch_.Drain();
        if (!slidora.Start({folder_ / "slidora", "/s"}, env_))
            return 0;
        watch_.WaitFor(ScreenWatch::Seen::kMapped, Clock::now() + 20s);
        std::this_thread::sleep_for(1500ms);
        const double mb = PeakResidentMb(slidora.Pid());
        slidora.Kill();
        WaitUntilScreenIsEmpty();
        return mb;
    }

    // Exec to the first picture on screen, median of kStarts.
    double StartSlidoraTime(const std::string& pictures, const std::string& keys = "") {
        WriteSettings(pictures, keys);
        return MedianStartTime({folder_ / "slidora", "/s"});
    }

    // feh at the picture's own size, or shrunk to the screen as Fit does.
    double StartFehTime(const std::string& file, bool scaleDown = false) {
        if (feh_.empty())
            return -1;
        if (scaleDown)
            return MedianStartTime({feh_, "--fullscreen", "--scale-down", file});
        return MedianStartTime({feh_, "--fullscreen", "--zoom", "100", file});
    }

    std::string Folder(const std::string& name) const { return folder_ / name; }
    bool HasFeh() const { return !feh_.empty(); }

private:
    // How long after its exec the command's first picture is on screen, median of kStarts.
    double MedianStartTime(const std::vector<std::string>& command) {
        std::vector<double> times;
        for (int i = 0; i < kStarts; ++i) {
            ChildProcess viewer;
            watch_.Drain();
            const Clock::time_point exec = Clock::now();
            if (!viewer.Start(command, env_))
                continue;
            if (const auto shown = watch_.WaitForPicture(exec + 20s))
                times.push_back(Milliseconds(*shown - exec));
            viewer.Kill();
            WaitUntilScreenIsEmpty();
        }
        return Median(times);
    }

    // keys: more lines of the file ("Fit=1\n").
    void WriteSettings(const std::string& pictures, const std::string& keys = "") {
        // Black background, so that the screen stays black until the picture is there.
        const std::string text = "[Slidora]\nImagePath=" + (folder_ / pictures) +
                                 "/\nWaitSec=1\nDispMode=0\nDispTurn=0\nBGColor=000000\n" + keys;
        std::FILE* file = std::fopen((folder_ / "slidora.ini").c_str(), "w");
        if (file) {
            std::fputs(text.c_str(), file);
            std::fclose(file);
        }
    }

    // Starts the show and waits until its first picture is on screen; the time its window was
    // mapped, or nothing.
    std::optional<Clock::time_point> StartSlidora(ChildProcess& slidora,
                                                  const std::string& pictures,
                                                  const std::string& keys = "") {
        WriteSettings(pictures, keys);
        watch_.Drain();
        if (!slidora.Start({folder_ / "slidora", "/s"}, env_))
            return std::nullopt;
        const auto mapped = watch_.WaitFor(ScreenWatch::Seen::kMapped, Clock::now() + 20s);
        if (!mapped || !watch_.WaitForPicture(Clock::now() + 20s)) {
            std::printf("the show did not appear\n");
            return std::nullopt;
        }
        return mapped;
    }

    void WaitUntilScreenIsEmpty() {
        watch_.WaitFor(ScreenWatch::Seen::kUnmapped, Clock::now() + 2s);
        std::this_thread::sleep_for(100ms);
    }

    std::string program_;
    PrivateXServer server_;
    ScreenWatch watch_;
    std::vector<std::string> env_;
    std::string feh_;
    TempFolder folder_;
};

void PrintSeries(const char* what, const std::vector<double>& v) {
    std::printf("%-44s median %7.1f ms  worst %7.1f ms  (%zu samples)\n", what, Median(v), Worst(v),
                v.size());
}

void MeasureShow(Bench& bench) {
    const std::vector<double> jpeg = bench.Latencies("large");
    const std::vector<double> bmp = bench.Latencies("bmp");
    PrintSeries("key to window gone, 4000 x 3000 JPEGs", jpeg);
    PrintSeries("key to window gone, 1920 x 1080 BMPs", bmp);
    std::printf("ratio worst JPEG / worst BMP: %.2f (target at most 2, and below 50 ms)\n",
                Worst(jpeg) / Worst(bmp));

    // The show's memory beyond that of the program without pictures; what it may hold: two
    // decoded pictures, the window's surface and the backing store that shows it (4 bytes a
    // pixel each), and 30 MB.
    const double baseMb = bench.BaselineMb();
    const double surfacesMb = 2.0 * kScreenWidth * kScreenHeight * 4 / 1048576;
    for (const auto& [name, folder, pictureBytes] :
         {std::tuple{"tick to picture, 4000 x 3000 JPEGs", "large", 4000.0 * 3000},
          std::tuple{"tick to picture, 1920 x 1080 JPEG", "screen", 1920.0 * 1080},
          std::tuple{"tick to picture, 1920 x 1080 BMPs", "bmp", 1920.0 * 1080 * 3}}) {
        int skipped = 0;
        double peakMb = 0;
        PrintSeries(name, bench.Beat(folder, &skipped, &peakMb));
        std::printf("%-44s %d ticks skipped while a picture was still being read\n", "", skipped);
        std::printf("%-44s peak memory beyond the program's own: %.1f MB (allowed %.1f MB)\n", "",
                    peakMb - baseMb, 2 * pictureBytes / 1048576 + surfacesMb + 30);
    }
}

// A start to measure: the picture, and the folder of it alone the show starts with.
struct Start {
    const char* name;
    std::string folder;
    std::string file;
    double target;
};

void MakeStartFolder(Bench& bench, const Start& s) {
    std::filesystem::create_directory(bench.Folder(s.folder));
    std::filesystem::copy_file(
        s.file, bench.Folder(s.folder) + "/" + std::filesystem::path(s.file).filename().string(),
        std::filesystem::copy_options::skip_existing);
}

void MeasureStarts(Bench& bench) {
    const Start starts[] = {
        {"1920 x 1080 BMP", "start-bmp", bench.Folder("bmp/0.bmp"), 1.15},
        {"1920 x 1080 JPEG", "start-screen", bench.Folder("screen/0.jpg"), 1.0},
        {"4000 x 3000 JPEG", "start-large", bench.Folder("large/0.jpg"), 1.2},
    };
    for (const Start& s : starts) {
        MakeStartFolder(bench, s);
        const double ours = bench.StartSlidoraTime(s.folder);
        const double feh = bench.StartFehTime(s.file);
        std::printf(
            "start to picture, %-17s slidora %7.1f ms  feh %7.1f ms  ratio %.2f "
            "(target at most %.2f)\n",
            s.name, ours, feh, feh > 0 ? ours / feh : -1.0, s.target);
    }
    if (!bench.HasFeh())
        std::printf("feh is not installed: no start ratios\n");
}

// Today's photos: shrunk to the screen in full colour.
void MeasurePhotos(Bench& bench) {
    const std::string keys = "Fit=1\nFullColor=1\n";
    const Start starts[] = {
        {"4000 x 3000 JPEG", "start-large", bench.Folder("large/0.jpg"), 0.8},
        {"1920 x 1080 JPEG", "start-screen", bench.Folder("screen/0.jpg"), 1.0},
    };
    for (const Start& s : starts) {
        MakeStartFolder(bench, s);
        const double ours = bench.StartSlidoraTime(s.folder, keys);
        const double feh = bench.StartFehTime(s.file, true);
        std::printf(
            "fitted start, %-17s slidora %7.1f ms  feh --scale-down %7.1f ms  ratio %.2f "
            "(target at most %.2f)\n",
            s.name, ours, feh, feh > 0 ? ours / feh : -1.0, s.target);
    }
    // Memory: the program's own, one decoded original (at the fraction the decoder scales it
    // to, at most the whole picture) and two fitted pictures.
    const double baseMb = bench.BaselineMb();
    const double fittedBytes = 1440.0 * 1080 * 3;
    int skipped = 0;
    double peakMb = 0;
    PrintSeries("fitted tick to picture, 4000 x 3000 JPEGs",
                bench.Beat("large", &skipped, &peakMb, keys));
    std::printf("%-44s %d ticks skipped (target 0; worst under 20 ms)\n", "", skipped);
    std::printf("%-44s peak memory beyond the program's own: %.1f MB (allowed %.1f MB)\n", "",
                peakMb - baseMb, (4000.0 * 3000 * 3 + 2 * fittedBytes) / 1048576);
}

}  // namespace

int main(int argc, char** argv) {
    const bool startOnly = argc > 1 && std::string(argv[1]) == "--start-only";
    const bool photosOnly = argc > 1 && std::string(argv[1]) == "--photos-only";
    const int programArg = startOnly || photosOnly ? 2 : 1;
    const std::string program =
        argc > programArg ? argv[programArg] : std::string(SLIDORA_BINARY_DIR) + "/slidora";
    Bench bench(program);
    if (!bench.SetUp())
        return 1;
    if (photosOnly) {
        MeasurePhotos(bench);
        return 0;
    }
    if (!startOnly)
        MeasureShow(bench);
    MeasureStarts(bench);
    if (!startOnly)
        MeasurePhotos(bench);
    return 0;
}
