// The moving show (fade and pan) on a private 1920 x 1080 Xvfb, with the Qt display, full screen
// over full-screen photos (Fit=1 FullColor=1). The show runs in a process of its own (this
// program again, as `motion_bench --show ...`, see reporting_show.h), so that its processor time
// and memory are measured alone:
// - frames of a fade (fade=1000): the frames drawn during one fade, against 50, and the fade's
//   length from its first frame to its last, against 1000 ms; idle, and with both cores busy.
// - processor time: the show's and the X server's per second of fade and of pan, against
//   XScreenSaver's glslideshow doing the same on the same server (target at most 0.5).
// - the still show (fade=0 pan=0): paints per picture (target 1), and the processor time and
//   wake-ups of the show between pictures (target none).
// - memory: the peak resident memory over 12 MP photos with fade=1000 pan=1, against 64 MB.
// Usage: motion_bench [--fades | --cpu | --still | --memory]   (no option: all of them)
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/motion/reporting_show.h"
#include "bench/process_use.h"
#include "bench/screen_watch.h"
#include "codecs/codec_fixtures.h"
#include "support/child_process.h"
#include "support/temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
constexpr int kFadeMs = 1000;
constexpr int kFadesMeasured = 3;
constexpr auto kWarmUp = 3s;    // the process up and its first picture shown
constexpr auto kCpuSpan = 10s;  // the span whose processor time is measured
constexpr double kMemoryLimitMb = 64;
constexpr const char* kGlSlideshow = "/usr/libexec/xscreensaver/glslideshow";

// A moment the show told, in milliseconds of the steady clock, which all processes share.
Clock::time_point Moment(double ms) {
    return Clock::time_point(
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(ms)));
}

// Other work on every core: threads that spin until the object goes.
class BusyCores {
public:
    explicit BusyCores(int count) {
        for (int i = 0; i < count; ++i) {
            threads_.emplace_back([this] {
                unsigned long spins = 0;
                while (!stop_.load(std::memory_order_relaxed))
                    spins = spins * 3 + 1;
                sink_ = spins;
            });
        }
    }
    ~BusyCores() {
        stop_ = true;
        for (std::thread& t : threads_)
            t.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::atomic<unsigned long> sink_{0};
    std::vector<std::thread> threads_;
};

// What the show told: a tick, a frame or a paint, at a moment of the steady clock.
struct ShowEvent {
    std::string what;
    double ms = 0;
};

// The show in a process of its own (reporting_show.h), killed when the object goes.
class ShowProcess {
public:
    ~ShowProcess() {
        process_.Kill();
        if (out_ != -1)
            close(out_);
    }
    bool Start(const std::vector<std::string>& env, const std::string& folder, int fadeMs, bool pan,
               int waitSec, bool quiet) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return false;
        const std::vector<std::string> args = {"/proc/self/exe", "--show",
                                               folder,           std::to_string(fadeMs),
                                               pan ? "1" : "0",  std::to_string(waitSec),
                                               quiet ? "1" : "0"};
        const bool started = process_.Start(args, env, fds[1]);
        close(fds[1]);
        out_ = fds[0];
        return started;
    }
    // The next thing the show tells before the deadline.
    std::optional<ShowEvent> Next(Clock::time_point deadline) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        const std::optional<std::string> line = ReadLine(out_, left);
        if (!line)
            return std::nullopt;
        ShowEvent event;
        const std::size_t space = line->find(' ');
        event.what = line->substr(0, space);
        if (space != std::string::npos)
            event.ms = std::atof(line->c_str() + space + 1);
        return event;
    }
    // Waits for the next event of this kind; false at the deadline.
    bool WaitFor(const std::string& what, Clock::time_point deadline, double* ms = nullptr) {
        while (const std::optional<ShowEvent> event = Next(deadline)) {
            if (event->what == what) {
                if (ms)
                    *ms = event->ms;
                return true;
            }
        }
        return false;
    }
    pid_t Pid() const { return process_.Pid(); }
    bool Running() { return process_.Running(); }

private:
    ChildProcess process_;
    int out_ = -1;
};

class Bench {
public:
    bool SetUp() {
        if (!server_.Start(kScreenWidth, kScreenHeight, {"-br"})) {
            std::printf("no Xvfb\n");
            return false;
        }
        env_ = Environment({});
        if (!watch_.Open(server_.Display())) {
            std::printf("no X connection with the Damage extension\n");
            return false;
        }
        std::filesystem::create_directory(Photos());
        std::filesystem::create_directory(LargePhotos());
        // Two photos that fill the screen once fitted, the second shrunk to it.
        bool written = WritePhoto(Photos() + "/1.jpg", kScreenWidth, kScreenHeight) &&
                       WritePhoto(Photos() + "/2.jpg", 2400, 1350);
        // Two of 12 MP.
        written = written && WritePhoto(LargePhotos() + "/1.jpg", 4000, 3000) &&
                  WritePhoto(LargePhotos() + "/2.jpg", 4000, 3000);
        if (!written)
            std::printf("could not write the photos\n");
        return written;
    }

    bool StartShow(ShowProcess& show, const std::string& folder, int fadeMs, bool pan, int waitSec,
                   bool quiet) {
        if (show.Start(env_, folder, fadeMs, pan, waitSec, quiet))
            return true;
        std::printf("the show did not start\n");
        return false;
    }

    // glslideshow on the root window, its pictures from the photos' folder.
    bool StartGlSlideshow(ChildProcess& gl, const std::vector<std::string>& options) {
        const std::string home = folder_ / "home";
        std::filesystem::create_directory(home);
        if (std::FILE* file = std::fopen((home + "/.xscreensaver").c_str(), "w")) {
            std::fprintf(file, "imageDirectory: %s\ngrabDesktopImages: False\n", Photos().c_str());
            std::fclose(file);
        }
        std::vector<std::string> args = {kGlSlideshow, "-root", "-cutoff", "0"};
        args.insert(args.end(), options.begin(), options.end());
        return gl.Start(args, Environment({"HOME=" + home}));
    }

    pid_t ServerPid() const { return server_.Pid(); }
    ScreenWatch& Watch() { return watch_; }
    std::string Photos() const { return folder_ / "photos"; }
    std::string LargePhotos() const { return folder_ / "large"; }

private:
    // Ours with the private server as the display, and `add`.
    std::vector<std::string> Environment(std::vector<std::string> add) const {
        add.push_back("DISPLAY=" + server_.Display());
        add.push_back("XDG_RUNTIME_DIR=" + RuntimeFolder());
        return EnvironmentWith(add, {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY"});
    }

    // Qt's and Mesa's runtime folder, which must be the user's alone.
    std::string RuntimeFolder() const {
        const std::string runtime = folder_ / "runtime";
        std::filesystem::create_directory(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        return runtime;
    }

    static bool WritePhoto(const std::string& path, int width, int height) {
        JpegPicture photo;
        photo.width = width;
        photo.height = height;
        return WriteJpeg(path, photo);
    }

    PrivateXServer server_;
    ScreenWatch watch_;
    std::vector<std::string> env_;
    TempFolder folder_;
};

// One fade between two photos: the frames drawn and the moments of the first and the last.
struct Fade {
    double tickMs = 0;  // when the picture came, and its fade began
    int frames = 0;
    double firstMs = 0;
    double lastMs = 0;
    double LengthMs() const { return lastMs - firstMs; }
    // The mean time between its frames.
    double FramePeriodMs() const { return frames > 1 ? LengthMs() / (frames - 1) : 0; }
};

// The fades after the first kFadesMeasured ticks (the first picture's fade in over the
// background is not one between photos): each tick starts one, whose frames come until the
// picture stands still.
std::vector<Fade> MeasureFades(Bench& bench) {
    std::vector<Fade> fades;
    ShowProcess show;
    constexpr int kWaitSec = 3;  // time enough for the fade and a still spell after it
    if (!bench.StartShow(show, bench.Photos(), kFadeMs, false, kWaitSec, false))
        return fades;
    const Clock::time_point deadline = Clock::now() + 20s + kFadesMeasured * kWaitSec * 1s;
    while (const std::optional<ShowEvent> event = show.Next(deadline)) {
        if (event->what == "tick") {
            if (static_cast<int>(fades.size()) == kFadesMeasured)
                break;
            fades.push_back({.tickMs = event->ms});
        } else if (event->what == "frame" && !fades.empty()) {
            Fade& fade = fades.back();
            if (fade.frames++ == 0)
                fade.firstMs = event->ms;
            fade.lastMs = event->ms;
        }
    }
    if (static_cast<int>(fades.size()) < kFadesMeasured)
        std::printf("the show made only %zu of %d fades in time\n", fades.size(), kFadesMeasured);
    return fades;
}

void PrintFades(const char* condition, const std::vector<Fade>& fades) {
    for (const Fade& fade : fades) {
        std::printf(
            "fade, %-24s %3d frames  ratio frames/50: %.2f  first to last frame %7.1f ms  "
            "ratio length/1000 ms: %.3f  (target within one frame, %.1f ms); its tick to the "
            "last frame %7.1f ms\n",
            condition, fade.frames, fade.frames / 50.0, fade.LengthMs(), fade.LengthMs() / kFadeMs,
            fade.FramePeriodMs(), fade.lastMs - fade.tickMs);
    }
}

void RunFades(Bench& bench) {
    PrintFades("idle:", MeasureFades(bench));
    const BusyCores busy(2);
    PrintFades("both cores busy:", MeasureFades(bench));
}

// What a moving show costs: processor time per second of it and of the X server, and the
// frames per second that reached the screen.
struct Cost {
    double processorPerSecond = -1;
    double framesPerSecond = -1;
};

// The cost of a running process over kCpuSpan, after kWarmUp; nothing when it ended meanwhile.
Cost CostOf(Bench& bench, pid_t pid, const std::function<bool()>& running) {
    std::this_thread::sleep_for(kWarmUp);
    const pid_t server = bench.ServerPid();
    ScreenWatch& watch = bench.Watch();
    watch.Drain();
    const double before = ProcessorSeconds(pid) + ProcessorSeconds(server);
    const Clock::time_point start = Clock::now();
    const int frames = watch.CountDamage(start + kCpuSpan);
    const double after = ProcessorSeconds(pid) + ProcessorSeconds(server);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!running())
        return {};
    return {(after - before) / seconds, frames / seconds};
}

// a / b, or -1 when either is unknown.
double Ratio(double a, double b) {
    return a >= 0 && b > 0 ? a / b : -1;
}

// A moving show to compare: slidora's settings and glslideshow's options for the same motion.
struct Motion {
    const char* name;
    int fadeMs;
    bool pan;
    int waitSec;
    std::vector<std::string> glOptions;
};

void RunProcessorTime(Bench& bench) {
    // Fading all the time, a new picture each second; and panning, a new picture every 5 s.
    const Motion motions[] = {
        {"fade", kFadeMs, false, 1, {"-zoom", "100", "-duration", "1", "-pan", "1", "-fade", "1"}},
        {"pan", 0, true, 5, {"-zoom", "75", "-duration", "5", "-pan", "5", "-fade", "0"}},
    };
    const bool haveGl = access(kGlSlideshow, X_OK) == 0;
    for (const Motion& motion : motions) {
        Cost ours;
        {
            ShowProcess show;
            if (bench.StartShow(show, bench.Photos(), motion.fadeMs, motion.pan, motion.waitSec,
                                true))
                ours = CostOf(bench, show.Pid(), [&] { return show.Running(); });
        }
        Cost gl;
        if (haveGl) {
            ChildProcess glslideshow;
            if (bench.StartGlSlideshow(glslideshow, motion.glOptions))
                gl = CostOf(bench, glslideshow.Pid(), [&] { return glslideshow.Running(); });
        }
        std::printf(
            "processor per second of %-4s (with the X server): slidora %.3f s  glslideshow %.3f "
            "s  ratio %.2f (target at most 0.5); frames on screen per second: slidora %.1f  "
            "glslideshow %.1f; ratio per frame %.2f\n",
            motion.name, ours.processorPerSecond, gl.processorPerSecond,
            Ratio(ours.processorPerSecond, gl.processorPerSecond), ours.framesPerSecond,
            gl.framesPerSecond,
            Ratio(ours.processorPerSecond / ours.framesPerSecond,
                  gl.processorPerSecond / gl.framesPerSecond));
    }
    if (!haveGl)
        std::printf("glslideshow is not installed (xscreensaver-gl): no processor ratios\n");
}

// The still show: the paints of each picture, and what the show does between two pictures, from
// one to four seconds after the picture came.
void RunStill(Bench& bench) {
    constexpr int kWaitSec = 5;
    constexpr int kPictures = 2;
    ShowProcess show;
    if (!bench.StartShow(show, bench.Photos(), 0, false, kWaitSec, false))
        return;
    double tick = 0;
    if (!show.WaitFor("tick", Clock::now() + 20s, &tick)) {
        std::printf("the still show did not tick\n");
        return;
    }
    for (int picture = 0; picture < kPictures; ++picture) {
        int paints = 0;
        auto countPaints = [&](Clock::time_point until) {
            while (const std::optional<ShowEvent> event = show.Next(until)) {
                if (event->what == "paint")
                    ++paints;
            }
        };
        const Clock::time_point ticked = Moment(tick);
        countPaints(ticked + 1s);
        const double cpuBefore = ProcessorSeconds(show.Pid());
        const double serverBefore = ProcessorSeconds(bench.ServerPid());
        const long switchesBefore = ContextSwitches(show.Pid());
        countPaints(ticked + 4s);
        const double cpu = ProcessorSeconds(show.Pid()) - cpuBefore;
        const double server = ProcessorSeconds(bench.ServerPid()) - serverBefore;
        const long switches = ContextSwitches(show.Pid()) - switchesBefore;
        bool tickedAgain = false;
        while (const std::optional<ShowEvent> event = show.Next(ticked + 2 * kWaitSec * 1s)) {
            if (event->what == "tick") {
                tick = event->ms;
                tickedAgain = true;
                break;
            }
            if (event->what == "paint")
                ++paints;
        }
        std::printf(
            "still show, picture %d: %d paints (target 1); between pictures (3 s): show %.0f ms, "
            "X server %.0f ms of processor, %ld wake-ups of the show's threads (target 0)\n",
            picture + 1, paints, cpu * 1000, server * 1000, switches);
        if (!tickedAgain) {
            std::printf("the still show did not tick again\n");
            return;
        }
    }
}

void RunMemory(Bench& bench) {
    ShowProcess show;
    if (!bench.StartShow(show, bench.LargePhotos(), kFadeMs, true, 1, true))
        return;
    // Several 12 MP pictures read, prepared and faded over one another.
    std::this_thread::sleep_for(8s);
    if (!show.Running()) {
        std::printf("the show over 12 MP photos ended\n");
        return;
    }
    const double peak = PeakResidentMb(show.Pid());
    std::printf(
        "peak resident over 12 MP photos, fade=1000 pan=1: %.1f MB  ratio to 64 MB: %.2f "
        "(target below 1)\n",
        peak, peak / kMemoryLimitMb);
}

// The child's side: motion_bench --show FOLDER FADE_MS PAN WAIT_SEC QUIET
int RunShow(char** argv) {
    SaverSettings settings;
    settings.imagePath = (std::string(argv[2]) + "/").c_str();
    settings.fade = std::atoi(argv[3]);
    settings.pan = std::atoi(argv[4]) != 0;
    settings.waitSec = std::atoi(argv[5]);
    settings.fit = true;
    settings.fullColor = true;
    settings.bgColor = 0;
    return RunReportingShow(settings, std::atoi(argv[6]) != 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 7 && std::string(argv[1]) == "--show")
        return RunShow(argv);
    const std::string only = argc > 1 ? argv[1] : "";
    Bench bench;
    if (!bench.SetUp())
        return 1;
    if (only.empty() || only == "--fades")
        RunFades(bench);
    if (only.empty() || only == "--cpu")
        RunProcessorTime(bench);
    if (only.empty() || only == "--still")
        RunStill(bench);
    if (only.empty() || only == "--memory")
        RunMemory(bench);
    return 0;
}
