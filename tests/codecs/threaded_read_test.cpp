// Reading pictures on more than one thread at once, as the show does (its window's thread and
// its reading thread), and stopping a read from another thread.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "codec_fixtures.h"
#include "imagelib/image_file.h"
#include "support/picture_set.h"
#include "support/temp_folder.h"

namespace {

// One picture of every reader in a folder of its own.
class PictureSet {
public:
    PictureSet() : paths_(WritePicturesOfEveryKind(folder_.Path())) { EXPECT_FALSE(paths_.empty()); }

    const std::vector<std::string>& Paths() const { return paths_; }

private:
    TempFolder folder_;
    std::vector<std::string> paths_;
};

// What a read left: the whole block (header, table and rows) and the palette's entries.
std::vector<BYTE> Contents(CImageFile& picture) {
    std::vector<BYTE> contents;
    CImageImpl* impl = picture.GetImpl();
    if (!impl || !impl->lpbi)
        return contents;
    const BYTE* block = reinterpret_cast<const BYTE*>(impl->lpbi);
    const std::size_t rows = static_cast<std::size_t>(impl->effWidth) * impl->height;
    const BYTE* end = impl->bits + rows;
    contents.assign(block, end);
    for (int i = 0; impl->imagePalette && i < 256; ++i) {
        BYTE rgb[3];
        if (impl->imagePalette->GetEntry(i, &rgb[0], &rgb[1], &rgb[2]))
            contents.insert(contents.end(), rgb, rgb + 3);
    }
    contents.push_back(static_cast<BYTE>(impl->transparentIndex));
    return contents;
}

}  // namespace

// Several threads read different pictures at once, each many times; every read must give what
// one read alone gives. Under ThreadSanitizer this also finds state that the readers share.
TEST(ThreadedRead, ThreadsReadingAtOnceGetWhatOneThreadGets) {
    const PictureSet set;
    const std::vector<std::string>& paths = set.Paths();
    std::vector<std::vector<BYTE>> expected;
    for (const std::string& path : paths) {
        CImageFile picture(path.c_str(), IMAGE_FORMAT_UNKNOWN);
        ASSERT_TRUE(picture.IsValid()) << path;
        expected.push_back(Contents(picture));
    }
    constexpr int kThreads = 4;
    constexpr int kRounds = 6;
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                // Each thread starts at another picture, so different readers run side by side.
                const std::size_t i = static_cast<std::size_t>(t + round) % paths.size();
                CImageFile picture(paths[i].c_str(), IMAGE_FORMAT_UNKNOWN);
                if (Contents(picture) != expected[i])
                    ++mismatches;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches.load(), 0);
}

// A read told to stop fails; the same read not told to stop succeeds. Each cancellable reader
// looks at the flag while it decodes, so a flag set before the read stops it at the first look.
TEST(ThreadedRead, ACancelledReadFails) {
    const PictureSet set;
    for (const std::string& path : set.Paths()) {
        if (path.ends_with(".bmp"))
            continue;  // read in one piece, with nothing to stop between rows
        SCOPED_TRACE(path);
        std::atomic<bool> cancel{false};
        CImageFile picture("", IMAGE_FORMAT_UNKNOWN);
        EXPECT_EQ(picture.Open(path.c_str(), IMAGE_FORMAT_UNKNOWN, &cancel), 1);
        cancel = true;
        EXPECT_EQ(picture.Open(path.c_str(), IMAGE_FORMAT_UNKNOWN, &cancel), 0);
        // The flag belongs to that one read: the next read without it succeeds.
        EXPECT_EQ(picture.Open(path.c_str(), IMAGE_FORMAT_UNKNOWN), 1);
    }
}

// A colour JPEG read stopped from another thread while it decodes (once its file is open, in the
// quantiser's first pass at the latest) fails without a picture and leaves no thread behind.
TEST(ThreadedRead, AColorJpegStoppedWhileDecodingFailsAndLeavesNoThread) {
    TempFolder folder;
    JpegPicture color;
    color.width = 2000;
    color.height = 1500;
    const std::string path = folder / "large.jpg";
    ASSERT_TRUE(WriteJpeg(path, color));
    const int threadsBefore = ThreadCount();
    const int filesBefore = OpenFileCount();
    std::atomic<bool> cancel{false};
    std::atomic<bool> readEnded{false};
    std::thread canceller([&] {
        while (OpenFileCount() == filesBefore && !readEnded) {
            std::this_thread::yield();
        }
        cancel = true;
    });
    CImageFile picture("", IMAGE_FORMAT_UNKNOWN);
    EXPECT_EQ(picture.Open(path.c_str(), IMAGE_FORMAT_UNKNOWN, &cancel), 0);
    readEnded = true;
    canceller.join();
    EXPECT_EQ(ThreadCount(), threadsBefore);
    EXPECT_EQ(OpenFileCount(), filesBefore);
    EXPECT_TRUE(picture.GetImpl() == nullptr || picture.GetImpl()->lpbi == nullptr);
}
