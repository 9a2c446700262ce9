// The show over a large library, and over a slow file system:
// (a) start: from exec to the first picture on a private 1920 x 1080 Xvfb, the real program with
//     --subfolders --resume on a tree of 100,000 pictures in 1,000 folders (after one run that
//     leaves the state a resumed show starts from), against the same on a folder of ten pictures;
//     target at most 1.1.
// (b) step: one step of the show (CSaverWnd on the fake display, as show_bench drives it) at
//     picture 100,000 of a list of 100,000 names, against a step at picture 1; target at most 1.1.
// (c) slow start: the resumed start on a tree of 320 pictures in 64 folders with every folder
//     read, look-up and open 50 ms late (the preloaded slow file system), against the same start
//     without it; and, for scale, how long the listing of that tree takes there (until the show
//     keeps its list), which the resumed start must not wait for.
// Each tree is shown once first until its listing ends, so that every start measured resumes
// from a kept place and list, as a screen saver's does.
// The ratios are printed, never judged. The trees are written once, at the start, into a
// temporary folder of their own.
// Usage: library_bench [--starts | --steps]   (no option: both)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/bench_ratio.h"
#include "bench/median.h"
#include "platform/window/message_queue.h"
#include "res/program_resources.h"
#include "slideshow/saver_wnd_probe.h"
#include "support/child_process.h"
#include "support/fake_display.h"
#include "support/picture_tree.h"
#include "support/program_copy.h"
#include "support/temp_folder.h"
// Last: Xlib's macros (None, Always) would take names of ours.
#include "bench/screen_watch.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
constexpr int kStarts = 7;
constexpr PictureTree kLibrary{.groups = 10, .foldersPerGroup = 99, .picturesPerFolder = 100};
constexpr PictureTree kTenPictures{.groups = 1, .picturesPerFolder = 10};
constexpr PictureTree kSmallTree{.groups = 8, .foldersPerGroup = 7, .picturesPerFolder = 5};
constexpr int kSlowMs = 50;

TempFolder folder;

std::string LibraryFolder() {
    return folder / "library";
}
std::string TenFolder() {
    return folder / "ten";
}
std::string SmallTreeFolder() {
    return folder / "tree";
}

bool WriteTree(const PictureTree& tree, const std::string& root) {
    std::filesystem::create_directory(root);
    const auto started = Clock::now();
    const bool written = tree.Write(root);
    std::printf("%d pictures in %d folders written in %.1f s%s\n", tree.Pictures(), tree.Folders(),
                std::chrono::duration<double>(Clock::now() - started).count(),
                written ? "" : ": FAILED");
    return written;
}

// The real program full screen on a private Xvfb, watched from outside.
class Starts {
public:
    bool SetUp() {
        if (!server_.Start(kScreenWidth, kScreenHeight, {"-br"})) {
            std::printf("no Xvfb\n");
            return false;
        }
        if (!watch_.Open(server_.Display())) {
            std::printf("no X connection with the Damage extension\n");
            return false;
        }
        CopyBuiltProgram(folder / "slidora");
        std::filesystem::create_directory(folder / "state");
        std::filesystem::create_directory(folder / "runtime");
        std::filesystem::permissions(folder / "runtime", std::filesystem::perms::owner_all);
        return true;
    }

    // Exec to the first picture in the middle of the screen, in milliseconds; nothing when none
    // came within a minute.
    std::optional<double> StartTime(const std::string& pictures, bool slow) {
        ChildProcess show;
        watch_.Drain();
        const Clock::time_point exec = Clock::now();
        if (!StartShow(show, pictures, slow, folder / "state"))
            return std::nullopt;
        const std::optional<Clock::time_point> shown = watch_.WaitForPicture(exec + 60s);
        show.Kill();
        watch_.WaitFor(ScreenWatch::Seen::kUnmapped, Clock::now() + 2s);
        std::this_thread::sleep_for(100ms);
        if (!shown)
            return std::nullopt;
        return std::chrono::duration<double, std::milli>(*shown - exec).count();
    }

    // Exec to the end of the tree's listing (the show keeps the tree's list then) in a state
    // folder of `state`, in milliseconds; nothing when it did not end within two minutes.
    std::optional<double> ListingTime(const std::string& pictures, bool slow,
                                      const std::string& state) {
        const std::size_t lists = KeptLists(state);
        ChildProcess show;
        const Clock::time_point exec = Clock::now();
        if (!StartShow(show, pictures, slow, state))
            return std::nullopt;
        while (KeptLists(state) == lists && Clock::now() < exec + 120s)
            std::this_thread::sleep_for(5ms);
        const Clock::time_point kept = Clock::now();
        show.Kill();
        watch_.WaitFor(ScreenWatch::Seen::kUnmapped, Clock::now() + 2s);
        if (KeptLists(state) == lists)
            return std::nullopt;
        return std::chrono::duration<double, std::milli>(kept - exec).count();
    }

    // The median of kStarts starts.
    double MedianStartTime(const std::string& pictures, bool slow) {
        std::vector<double> times;
        for (int i = 0; i < kStarts; ++i) {
            if (const std::optional<double> ms = StartTime(pictures, slow))
                times.push_back(*ms);
        }
        return Median(times);
    }

private:
    bool StartShow(ChildProcess& show, const std::string& pictures, bool slow,
                   const std::string& state) {
        std::vector<std::string> add = {"DISPLAY=" + server_.Display(),
                                        "XDG_RUNTIME_DIR=" + (folder / "runtime"),
                                        "XDG_STATE_HOME=" + state};
        if (slow) {
            add.push_back("LD_PRELOAD=" SLIDORA_SLOW_FILE_SYSTEM);
            add.push_back("SLIDORA_SLOW_PREFIX=" + pictures);
            add.push_back("SLIDORA_SLOW_MS=" + std::to_string(kSlowMs));
        }
        return show.Start({folder / "slidora", "--full-screen", "--folder", pictures,
                           "--subfolders", "--resume", "--wait", "30"},
                          EnvironmentWith(add, {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY"}));
    }

    // The trees' lists kept in the state folder.
    static std::size_t KeptLists(const std::string& state) {
        std::error_code error;
        std::size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(state + "/slidora", error)) {
            count += entry.path().extension() == ".list";
        }
        return count;
    }

    PrivateXServer server_;
    ScreenWatch watch_;
};

void PrintRatio(const char* what, double ours, double reference, const char* target) {
    std::printf("%-40s %8.1f ms against %8.1f ms  ratio %.2f%s\n", what, ours, reference,
                ours > 0 && reference > 0 ? ours / reference : -1.0, target);
}

void MeasureStarts() {
    Starts starts;
    if (!starts.SetUp())
        return;
    // The first run leaves the state the others resume from.
    for (const std::string& tree : {LibraryFolder(), TenFolder(), SmallTreeFolder()}) {
        if (!starts.ListingTime(tree, false, folder / "state"))
            std::printf("the show on %s did not list it\n", tree.c_str());
    }
    const double library = starts.MedianStartTime(LibraryFolder(), false);
    const double ten = starts.MedianStartTime(TenFolder(), false);
    PrintRatio("(a) start, 100,000 pictures / ten", library, ten, " (target at most 1.1)");
    const double slow = starts.MedianStartTime(SmallTreeFolder(), true);
    const double normal = starts.MedianStartTime(SmallTreeFolder(), false);
    PrintRatio("(c) start, slow file system / normal", slow, normal, "");
    const std::optional<double> listing =
        starts.ListingTime(SmallTreeFolder(), true, folder / "state-listing");
    std::printf("%-40s %8.1f ms\n", "(c) the slow tree listed whole", listing.value_or(-1));
}

// The window over the library, its list whole: every name listed, in the folders' order.
SaverWndProbe* OpenSaverWndProbe() {
    FakeDisplay::Install();
    SaverSettings settings;
    settings.imagePath = (LibraryFolder() + "/").c_str();
    settings.subFolders = true;
    auto* window = new SaverWndProbe(settings);
    const RECT rect{0, 0, kScreenWidth, kScreenHeight};
    if (!window->Create(WS_EX_TOPMOST, WS_POPUP | WS_VISIBLE, &rect, nullptr))
        std::abort();
    window->WaitForListing();
    MSG message;
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&message);
    if (window->fileList.GetCount() != kLibrary.Pictures())
        std::abort();
    return window;
}

// The step that shows the picture at `position` of the list (0 the first), with the read of the
// one after it.
void BM_StepAt(benchmark::State& state, int position) {
    SaverWndProbe* window = OpenSaverWndProbe();
    for (auto _ : state) {
        window->cursor = position;
        window->ShowNextImage();
        window->WaitForPicture();
    }
    window->DestroyWindow();
    DrainMessages();
}

int MeasureSteps(int argc, char** argv) {
    InstallProgramResources();
    const int last = kLibrary.Pictures() - 1;
    for (const auto& [name, position] : {std::pair{"StepAtFirst", 0}, {"StepAtLast", last}}) {
        benchmark::RegisterBenchmark(name, BM_StepAt, position)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime();
    }
    benchmark::Initialize(&argc, argv);
    return RunAndPrintRatios({{"StepAtLast/process_time", "StepAtFirst/process_time"}});
}

}  // namespace

int main(int argc, char** argv) {
    const std::string only = argc > 1 ? argv[1] : "";
    const bool starts = only != "--steps";
    const bool steps = only != "--starts";
    if (only == "--starts" || only == "--steps") {
        --argc;
        ++argv;
    }
    if (!WriteTree(kLibrary, LibraryFolder()) ||
        (starts && !WriteTree(kTenPictures, TenFolder())) ||
        (starts && !WriteTree(kSmallTree, SmallTreeFolder())))
        return 1;
    if (starts)
        MeasureStarts();
    return steps ? MeasureSteps(argc, argv) : 0;
}
