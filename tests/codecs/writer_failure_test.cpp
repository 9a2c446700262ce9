// A write that fails leaves nothing behind: no partial file under the name or beside it, and an
// existing file byte for byte as it was. A write that succeeds keeps an existing file's mode.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <set>
#include <string>

#include "gif_test_support.h"
#include "imagelib/image_file.h"
#include "platform/base/message_box.h"
#include "support/full_disk.h"
#include "support/temp_folder.h"
#include "support/without_root.h"

namespace {

const char* const kExtensions[] = {"bmp", "gif", "png", "jpg"};
const std::string kOldContents = "the old picture, which must survive";

// A 200 x 150 noisy 8-bit palette picture (every writer takes it; none compresses it below a few
// kilobytes), in the format of path's extension.
class Picture {
public:
    explicit Picture(const std::string& path) : file_("", IMAGE_FORMAT_UNKNOWN) {
        const int format = FormatFromExtension(GetExtension(path.c_str()));
        ok_ = file_.CreateImpl(path.c_str(), format) != 0;
        CImageImpl* image = file_.GetImpl();
        ok_ = ok_ && image->Create(200, 150, 8, COLOR_TYPE_PALETTE) != 0;
        if (!ok_)
            return;
        std::vector<BYTE> rgb(3 * 256);
        for (std::size_t i = 0; i < rgb.size(); ++i)
            rgb[i] = static_cast<BYTE>(i * 29);
        image->SetPaletteRGB(256, rgb.data());
        const std::vector<BYTE> pixels = giftest::NoisyPixels(200, 150, 256, 7);
        std::copy(pixels.begin(), pixels.end(), image->bits);  // stride 200
    }
    bool ok() const { return ok_; }
    int Save(const std::string& path) { return file_.GetImpl()->SaveFile(path.c_str()); }

private:
    CImageFile file_;
    bool ok_ = false;
};

// Message boxes (the GIF writer's) are kept off standard error while it lives.
class QuietMessages {
public:
    QuietMessages()
        : previous_(SetMessageBoxHandler([](const char*, const char*, UINT) { return IDOK; })) {}
    ~QuietMessages() { SetMessageBoxHandler(previous_); }

private:
    MessageBoxHandler previous_;
};

// Runs the writes of every format under a condition that makes them fail: `underFailure` gets the
// folder, the old file and the writes, and says whether they all returned 0. Afterwards the old
// file must be as it was and alone in its folder.
void ExpectFailedWritesLeaveNoTrace(
    const std::function<bool(const TempFolder&, const std::string&, const std::function<bool()>&)>&
        underFailure) {
    QuietMessages quiet;
    for (const char* ext : kExtensions) {
        TempFolder dir;
        const std::string old = dir / (std::string("old.") + ext);
        const std::string fresh = dir / (std::string("new.") + ext);
        ASSERT_TRUE(WriteFile(old, kOldContents));
        Picture picture(old);
        ASSERT_TRUE(picture.ok()) << ext;
        EXPECT_TRUE(underFailure(dir, old, [&] {
            return picture.Save(old) == 0 && picture.Save(fresh) == 0;
        })) << ext;
        EXPECT_EQ(ReadFile(old), kOldContents) << ext;
        EXPECT_EQ(dir.Names(), std::set<std::string>{"old." + std::string(ext)}) << ext;
        // The same write succeeds once the condition is gone: it, not the picture, made it fail.
        chmod(dir.Path().c_str(), 0700);
        EXPECT_EQ(picture.Save(fresh), 1) << ext;
    }
}

TEST(WriterFailure, ReadOnlyFolderKeepsTheOldFileAndAddsNothing) {
    ExpectFailedWritesLeaveNoTrace([](const TempFolder& dir, const std::string& old,
                                      const std::function<bool()>& writes) {
        return chmod(dir.Path().c_str(), 0555) == 0 && HoldsWithoutRoot({dir.Path(), old}, writes);
    });
}

TEST(WriterFailure, FullDiskKeepsTheOldFileAndAddsNothing) {
    // Room for the headers, not for the pixels.
    ExpectFailedWritesLeaveNoTrace(
        [](const TempFolder&, const std::string&, const std::function<bool()>& writes) {
            return HoldsOnFullDisk(2048, writes);
        });
}

TEST(WriterFailure, GifWriteErrorIsShownAndAnsweredWithZero) {
    std::vector<std::string> messages;
    MessageBoxHandler previous =
        SetMessageBoxHandler([&messages](const char* text, const char*, UINT) {
            messages.emplace_back(text);
            return IDOK;
        });
    TempFolder dir;
    Picture picture(dir / "x.gif");
    ASSERT_TRUE(picture.ok());
    // The child's messages cannot be seen here: it reports whether it saw the right one.
    EXPECT_TRUE(HoldsOnFullDisk(2048, [&] {
        return picture.Save(dir / "x.gif") == 0 &&
               messages == std::vector<std::string>{"Write Error in GIF file"};
    }));
    SetMessageBoxHandler(previous);
    EXPECT_TRUE(dir.Names().empty());
}

TEST(WriterFailure, WriteProtectedFileStaysAsItWas) {
    QuietMessages quiet;
    for (const char* ext : kExtensions) {
        TempFolder dir;
        const std::string path = dir / (std::string("old.") + ext);
        ASSERT_TRUE(WriteFile(path, kOldContents));
        Picture picture(path);
        ASSERT_TRUE(picture.ok()) << ext;
        ASSERT_EQ(chmod(path.c_str(), 0444), 0);
        // The folder stays writable: only the file's own mode forbids the write.
        EXPECT_TRUE(HoldsWithoutRoot({dir.Path(), path}, [&] { return picture.Save(path) == 0; }))
            << ext;
        EXPECT_EQ(ReadFile(path), kOldContents) << ext;
        EXPECT_EQ(dir.Names(), std::set<std::string>{"old." + std::string(ext)}) << ext;
    }
}

TEST(WriterFailure, ReplacingAFileKeepsItsModeBits) {
    for (const mode_t mode : {0640, 02640, 0600}) {
        for (const char* ext : kExtensions) {
            TempFolder dir;
            const std::string path = dir / (std::string("old.") + ext);
            ASSERT_TRUE(WriteFile(path, kOldContents));
            ASSERT_EQ(chmod(path.c_str(), mode), 0);
            Picture picture(path);
            ASSERT_TRUE(picture.ok()) << ext;
            ASSERT_EQ(picture.Save(path), 1) << ext;
            struct stat status {};
            ASSERT_EQ(stat(path.c_str(), &status), 0);
            EXPECT_EQ(status.st_mode & 07777, mode) << ext << " " << std::oct << mode;
            EXPECT_NE(ReadFile(path), kOldContents) << ext;
            EXPECT_EQ(dir.Names().size(), 1u) << ext;
        }
    }
}

}  // namespace
