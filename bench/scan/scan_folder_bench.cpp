// Listing a folder of 100,000 picture files with ScanFolder against a bare readdir loop over the
// same folder. The files are made in a temporary folder first and removed at the end.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_ratio.h"
#include "slideshow/saver_wnd.h"

namespace {

constexpr int kFiles = 100000;

std::string folder;

void MakeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "slidora-scan-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    folder = pattern;
    char name[32];
    for (int k = 0; k < kFiles; ++k) {
        std::snprintf(name, sizeof name, "/picture%06d.jpg", k);
        int fd = open((folder + name).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0)
            std::abort();
        close(fd);
    }
}

// The window with a list we may empty between runs; emptying it is not part of the listing.
class ScanningWnd : public CSaverWnd {
public:
    using CSaverWnd::CSaverWnd;
    void Empty() { fileList.RemoveAll(); }
    int Count() const { return fileList.GetCount(); }
};

void BM_ScanFolder(benchmark::State& state) {
    SaverSettings settings;
    settings.imagePath = (folder + "/").c_str();
    ScanningWnd wnd(settings);
    if (wnd.Count() != kFiles)
        std::abort();
    for (auto _ : state) {
        state.PauseTiming();
        wnd.Empty();
        state.ResumeTiming();
        wnd.ScanFolder();
    }
}
BENCHMARK(BM_ScanFolder)->Unit(benchmark::kMillisecond);

void BM_Readdir(benchmark::State& state) {
    for (auto _ : state) {
        DIR* dir = opendir(folder.c_str());
        std::size_t count = 0;
        while (const dirent* entry = readdir(dir)) {
            benchmark::DoNotOptimize(entry->d_name);
            ++count;
        }
        closedir(dir);
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_Readdir)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    MakeFolder();
    int result = RunAndPrintRatios({{"BM_ScanFolder", "BM_Readdir"}});
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return result;
}
