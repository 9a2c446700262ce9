// The full-screen show on two 1920 x 1080 monitors side by side (Xorg with the dummy driver, a
// 3840 x 1080 frame buffer split by xrandr --setmonitor), the real program watched from outside,
// each monitor its own picture (--monitors each) against the primary monitor alone (--monitors
// primary), on full-screen JPEGs with --wait 1:
// - processor time of the program per picture change, over kChanges changes after its first
//   pictures are up: the ratio each / primary (target at most 2.2, two pictures a change);
// - exec to the first picture on each monitor against exec to the first picture on the primary
//   one, medians of kStarts: the ratio (target at most 1.2).
// Ratios are printed, never failed on. Needs root for Xorg, as CI has.
// Usage: monitors_bench [path of the slidora program to measure]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/median.h"
#include "bench/process_use.h"
#include "bench/screen_watch.h"
#include "codecs/codec_fixtures.h"
#include "support/child_process.h"
#include "support/program_copy.h"
#include "support/temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kMonitorWidth = 1920;
constexpr int kMonitorHeight = 1080;
constexpr int kPictures = 6;
constexpr int kChanges = 15;
constexpr int kCpuRuns = 3;
constexpr int kStarts = 11;

// True when the command ran and succeeded within 20 s.
bool Run(const std::vector<std::string>& command, const std::vector<std::string>& env) {
    ChildProcess tool;
    return tool.Start(command, env) && tool.WaitExit(20000ms) == std::optional<int>(0);
}

class Bench {
public:
    explicit Bench(std::string program) : program_(std::move(program)) {}

    bool SetUp() {
        if (!server_.StartDummyXorg(folder_.Path(), 2 * kMonitorWidth, kMonitorHeight)) {
            std::printf("no Xorg with the dummy driver (it needs root)\n");
            return false;
        }
        env_ = EnvironmentWith({"DISPLAY=" + server_.Display()},
                               {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY"});
        const std::string xrandr = FindProgram("xrandr");
        const std::string size =
            std::to_string(kMonitorWidth) + "x" + std::to_string(kMonitorHeight);
        const std::string fb =
            std::to_string(2 * kMonitorWidth) + "x" + std::to_string(kMonitorHeight);
        const std::string second = std::to_string(kMonitorWidth) + "/508x" +
                                   std::to_string(kMonitorHeight) + "/286+" +
                                   std::to_string(kMonitorWidth) + "+0";
        if (xrandr.empty() ||
            !Run({xrandr, "--output", "DUMMY0", "--mode", size, "--fb", fb}, env_) ||
            !Run({xrandr, "--setmonitor", "R", second, "none"}, env_)) {
            std::printf("xrandr could not make the two monitors\n");
            return false;
        }
        // Opened after xrandr, so that it sees the whole frame buffer.
        if (!watch_.Open(server_.Display())) {
            std::printf("no X connection with the Damage extension\n");
            return false;
        }
        CopyProgram(program_, folder_ / "slidora");
        std::filesystem::create_directory(folder_ / "pictures");
        JpegPicture picture;
        picture.width = kMonitorWidth;
        picture.height = kMonitorHeight;
        for (int i = 0; i < kPictures; ++i) {
            picture.quality = 80 + i;  // files that differ, of the same size
            if (!WriteJpeg(folder_ / ("pictures/" + std::to_string(i) + ".jpg"), picture)) {
                std::printf("could not write the pictures\n");
                return false;
            }
        }
        return true;
    }

    // The program's processor time per picture change, median of kCpuRuns shows; -1 when no
    // show came up.
    double SecondsPerChange(const char* monitors) {
        std::vector<double> perChange;
        for (int run = 0; run < kCpuRuns; ++run) {
            ChildProcess slidora;
            watch_.Drain();
            if (!Start(slidora, monitors) ||
                !watch_.WaitForPictures(Middles(monitors), Clock::now() + 20s)) {
                slidora.Kill();
                continue;
            }
            const double before = ProcessorSeconds(slidora.Pid());
            std::this_thread::sleep_for(kChanges * 1000ms);
            const double after = ProcessorSeconds(slidora.Pid());
            slidora.Kill();
            WaitUntilScreenIsEmpty();
            if (before >= 0 && after >= 0)
                perChange.push_back((after - before) / kChanges);
        }
        return Median(perChange);
    }

    // Exec to a picture on every monitor the mode shows on, median of kStarts, in ms.
    double StartTime(const char* monitors) {
        std::vector<double> times;
        for (int i = 0; i < kStarts; ++i) {
            ChildProcess slidora;
            watch_.Drain();
            const Clock::time_point exec = Clock::now();
            if (!Start(slidora, monitors))
                continue;
            if (const auto shown = watch_.WaitForPictures(Middles(monitors), exec + 20s))
                times.push_back(Milliseconds(*shown - exec));
            slidora.Kill();
            WaitUntilScreenIsEmpty();
        }
        return Median(times);
    }

private:
    bool Start(ChildProcess& slidora, const char* monitors) {
        return slidora.Start(
            {folder_ / "slidora", "--full-screen", "--folder", folder_ / "pictures", "--wait", "1",
             "--background", "#000000", "--monitors", monitors},
            env_);
    }

    // The middle of the primary monitor, and with a show on each, of the second one too.
    static std::vector<ScreenWatch::Point> Middles(const std::string& monitors) {
        std::vector<ScreenWatch::Point> middles = {{kMonitorWidth / 2, kMonitorHeight / 2}};
        if (monitors != "primary")
            middles.push_back({kMonitorWidth + kMonitorWidth / 2, kMonitorHeight / 2});
        return middles;
    }

    void WaitUntilScreenIsEmpty() {
        watch_.WaitFor(ScreenWatch::Seen::kUnmapped, Clock::now() + 2s);
        std::this_thread::sleep_for(100ms);
    }

    std::string program_;
    TempFolder folder_;  // before the server, whose configuration and log it holds
    PrivateXServer server_;
    ScreenWatch watch_;
    std::vector<std::string> env_;
};

void PrintRatio(const char* what, double ours, double reference, const char* unit, double target) {
    std::printf("%-40s each %8.2f %s  primary %8.2f %s  ratio %.2f (target at most %.1f)\n", what,
                ours, unit, reference, unit, reference > 0 && ours > 0 ? ours / reference : -1.0,
                target);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string program = argc > 1 ? argv[1] : std::string(SLIDORA_BINARY_DIR) + "/slidora";
    Bench bench(program);
    if (!bench.SetUp())
        return 1;
    const double eachCpu = bench.SecondsPerChange("each") * 1000;
    const double primaryCpu = bench.SecondsPerChange("primary") * 1000;
    PrintRatio("processor time per picture change", eachCpu, primaryCpu, "ms", 2.2);
    const double eachStart = bench.StartTime("each");
    const double primaryStart = bench.StartTime("primary");
    PrintRatio("exec to the first picture(s)", eachStart, primaryStart, "ms", 1.2);
    return 0;
}
