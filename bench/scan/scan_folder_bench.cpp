// Listing a folder of 100,000 picture files with ListPictureFiles against a bare readdir loop over
// the same folder. The files are made in a temporary folder first and removed at the end.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_ratio.h"
#include "slideshow/picture_list.h"
#include "support/temp_folder.h"

namespace {

constexpr int kFiles = 100000;

TempFolder folder;

void MakeFolder() {
    char name[32];
    for (int k = 0; k < kFiles; ++k) {
        std::snprintf(name, sizeof name, "picture%06d.jpg", k);
        int fd = open((folder / name).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0)
            std::abort();
        close(fd);
    }
}

void BM_ListPictureFiles(benchmark::State& state) {
    const CString imagePath((folder.Path() + "/").c_str());
    for (auto _ : state) {
        CStringList fileList;
        ListPictureFiles(imagePath, PictureKinds{}, fileList);
        if (fileList.GetCount() != kFiles)
            std::abort();
    }
}
BENCHMARK(BM_ListPictureFiles)->Unit(benchmark::kMillisecond);

void BM_Readdir(benchmark::State& state) {
    for (auto _ : state) {
        DIR* dir = opendir(folder.Path().c_str());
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
    return RunAndPrintRatios({{"BM_ListPictureFiles", "BM_Readdir"}});
}
