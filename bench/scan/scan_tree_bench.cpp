// Listing a tree of 100,000 picture files in 1,000 folders with the show's sub-folder listing
// (thread, walk and the window's taking of the names) against `find DIR -type f` over the same
// tree, warm cache. The reference is another program, so the ratio is of wall-clock times.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_ratio.h"
#include "slideshow/picture_listing.h"
#include "support/temp_folder.h"

extern char** environ;

namespace {

constexpr int kFolders = 1000;
constexpr int kFilesPerFolder = 100;

TempFolder tree;

// Ten folders at the top, each with 99 folders below it: 1,000 folders of 100 pictures each.
void MakeTree() {
    char name[64];
    int made = 0;
    for (int top = 0; top < 10; ++top) {
        const std::string topFolder = tree / ("top" + std::to_string(top));
        for (int below = 0; below < kFolders / 10; ++below) {
            const std::string folder =
                below == 0 ? topFolder : topFolder + "/folder" + std::to_string(below);
            if (!std::filesystem::create_directories(folder) && below == 0)
                std::abort();
            for (int k = 0; k < kFilesPerFolder; ++k) {
                std::snprintf(name, sizeof name, "/picture%03d.jpg", k);
                const int fd = open((folder + name).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
                if (fd < 0)
                    std::abort();
                close(fd);
                ++made;
            }
        }
    }
    if (made != kFolders * kFilesPerFolder)
        std::abort();
}

void BM_SubFolderListing(benchmark::State& state) {
    const CString imagePath((tree.Path() + "/").c_str());
    for (auto _ : state) {
        CStringList fileList;
        PictureListing listing;
        listing.Start(imagePath, PictureKinds{});
        listing.WaitUntilDone();
        listing.Take(fileList);
        if (fileList.GetCount() != kFolders * kFilesPerFolder)
            std::abort();
    }
}
BENCHMARK(BM_SubFolderListing)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Find(benchmark::State& state) {
    const std::string path = tree.Path();
    char* argv[] = {const_cast<char*>("find"), const_cast<char*>(path.c_str()),
                    const_cast<char*>("-type"), const_cast<char*>("f"), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t child;
        if (posix_spawnp(&child, "find", &actions, nullptr, argv, environ) != 0)
            std::abort();
        int status = 0;
        if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            std::abort();
    }
    posix_spawn_file_actions_destroy(&actions);
}
BENCHMARK(BM_Find)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    InitializeMeasuringFor(argc, argv, 2);
    MakeTree();
    return RunAndPrintRatios({{"BM_SubFolderListing/real_time", "BM_Find/real_time"}}, true);
}
