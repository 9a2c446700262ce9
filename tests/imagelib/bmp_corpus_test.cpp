// The public BMP suites beside the checkout (skipped when absent): good files read, and read to
// the picture of their reference rendering where one exists; every other file is refused or read
// without fault (the sanitizer build proves the "without fault").
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "imagelib/codecs/bmp_image.h"
#include "support/bmp_fixture.h"
#include "support/skip.h"

namespace fs = std::filesystem;

namespace {

// SLIDORA_CORPUS_DIR comes from the build; every suite path below is built from this one prefix,
// so paths from GoodFiles and from the recursive walk compare equal for the same file.
const fs::path kBmpDir = fs::path(SLIDORA_CORPUS_DIR) / "bmp";

std::vector<fs::path> BmpFiles(const fs::path& dir, bool recursive) {
    // Yields an empty list when the folder is absent, so GoodFiles needs no check of its own and
    // stays empty without a corpus.
    std::vector<fs::path> files;
    if (!fs::is_directory(dir))
        return files;
    auto take = [&](const fs::directory_entry& e) {
        // Only regular files ending in exactly ".bmp" are taken; a file named ".BMP" is not.
        if (e.is_regular_file() && e.path().extension() == ".bmp")
            files.push_back(e.path());
    };
    if (recursive) {
        for (const auto& e : fs::recursive_directory_iterator(dir))
            take(e);
    } else {
        for (const auto& e : fs::directory_iterator(dir))
            take(e);
    }
    // Directory iteration has no fixed order; sorting makes the order of reads and of failure
    // traces repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

// The files that the suites call good.
std::set<fs::path> GoodFiles() {
    // A set, because the refused-or-read test looks each walked file up in it to leave the good
    // ones out.
    std::set<fs::path> good;
    for (const auto& f : BmpFiles(kBmpDir / "bmpsuite" / "g", false))
        good.insert(f);
    for (const auto& f : BmpFiles(kBmpDir / "image-rs-bmp" / "images", false))
        good.insert(f);
    // Of the pillow-extra folder only these five count as good; any other file there goes to the
    // refused-or-read test.
    for (const char* name : {"hopper.bmp", "hopper_rle8.bmp", "hopper_rle8_grayscale.bmp",
                             "rgb32bf-abgr.bmp", "rgb32bf-rgba.bmp"}) {
        good.insert(kBmpDir / "pillow-extra" / name);
    }
    return good;
}

// The reference rendering of a good file, when the suite has one that shows exactly its picture.
fs::path ReferenceOf(const fs::path& file) {
    const std::string name = file.stem().string();
    // An image-rs file's reference is its whole file name plus ".png", so images/x.bmp maps to
    // reference/x.bmp.png.
    if (file.parent_path().filename() == "images") {
        return kBmpDir / "image-rs-bmp" / "reference" / (file.filename().string() + ".png");
    }
    // Files outside "g" (and "images") get an empty path, which the caller takes as having no
    // reference.
    if (file.parent_path().filename() != "g")
        return {};
    // Several bmpsuite good files show the same picture as another; for example pal8os2 maps to
    // html/pal8.png, while a stem not listed here, such as rgb16, maps to html/rgb16.png.
    static const std::map<std::string, std::string> sameAs = {
        {"pal8-0", "pal8"}, {"pal8os2", "pal8"}, {"pal8topdown", "pal8"}, {"pal8v4", "pal8"},
        {"pal8v5", "pal8"}, {"pal1wb", "pal1"},  {"rgb24pal", "rgb24"},   {"rgb32", "rgb24"},
    };
    auto it = sameAs.find(name);
    return kBmpDir / "bmpsuite" / "html" / ((it != sameAs.end() ? it->second : name) + ".png");
}

// The reference as RGB rows, top row first, through ImageMagick when it is installed.
bool DecodeReference(const fs::path& png, int* width, int* height, std::vector<std::uint8_t>* rgb) {
    // ImageMagick writes the picture as binary PPM (P6) to standard output; its error text is
    // thrown away, so a failure shows only as a bad exit status or a short read.
    const std::string command = "convert '" + png.string() + "' -strip -depth 8 ppm:- 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return false;
    int maxValue = 0;
    // The spaces in the format match any run of whitespace, so headers split over lines still
    // parse.
    const bool header = std::fscanf(pipe, "P6 %d %d %d", width, height, &maxValue) == 3;
    // PPM puts exactly one whitespace byte after the maximum value; it must be consumed, or the
    // first sample byte would be taken for it.
    std::fgetc(pipe);  // the single blank after the header
    // Only 8-bit samples are accepted; with any other maximum value the buffer stays empty and the
    // size check below fails.
    if (header && maxValue == 255 && *width > 0 && *height > 0) {
        rgb->resize(static_cast<std::size_t>(*width) * *height * 3);
        // Shrinks the buffer to what was actually read, so that a cut-off stream fails the size
        // check instead of leaving zeros.
        rgb->resize(std::fread(rgb->data(), 1, rgb->size(), pipe));
    }
    // Success needs all three: convert exited with 0, the header parsed, and exactly width ×
    // height × 3 bytes arrived (a 127 × 64 picture gives 24384).
    const bool ok = pclose(pipe) == 0 && header && rgb->size() == std::size_t(*width) * *height * 3;
    return ok;
}

// Reads every pixel and saves the picture again: whatever was read must be usable.
void Exercise(CBmpImageImpl& image) {
    // For depth 4 the limit is 16; for deeper pictures it is 0, so there any index of 0 or more
    // counts as out of range and only -1 passes.
    const int indexLimit = image.depth <= 8 ? 1 << image.depth : 0;
    int outOfRange = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            BYTE r = 0, g = 0, b = 0;
            image.GetColor(x, y, &r, &g, &b);
            const int index = image.GetIndex(x, y);
            // A -1 on a palette picture counts only when the rows are uncompressed (BI_RGB);
            // run-length pictures may answer -1.
            outOfRange += index < -1 || index >= indexLimit ||
                          (index == -1 && indexLimit > 0 && image.lpbi->biCompression == BI_RGB);
        }
    }
    EXPECT_EQ(outOfRange, 0);
    const std::string copy = TempPath("copy.bmp");
    // A picture that was read must also save; ASSERT stops this helper, but the calling test goes
    // on.
    ASSERT_EQ(image.SaveFile(copy.c_str()), 1);
    CBmpImageImpl back("");
    // The copy must read back with the same shape; the pixels themselves are not compared.
    EXPECT_EQ(back.ReadFile(copy.c_str()), 1);
    EXPECT_EQ(back.width, image.width);
    EXPECT_EQ(back.height, image.height);
}

}  // namespace

TEST(BmpCorpus, GoodFilesRead) {
    const std::set<fs::path> good = GoodFiles();
    if (!fs::is_directory(kBmpDir))
        SLIDORA_SKIP() << "no corpus at " << kBmpDir;
    for (const fs::path& file : good) {
        SCOPED_TRACE(file.string());
        CBmpImageImpl image("");
        // ASSERT ends the whole test at the first good file that is refused, with SCOPED_TRACE
        // naming it.
        ASSERT_EQ(image.ReadFile(file.c_str()), 1);
        EXPECT_GT(image.width, 0);
        EXPECT_GT(image.height, 0);
        Exercise(image);
    }
}

TEST(BmpCorpus, GoodFilesShowTheirReferencePicture) {
    if (!fs::is_directory(kBmpDir))
        SLIDORA_SKIP() << "no corpus at " << kBmpDir;
    // std::system gives a nonzero status when convert is missing or fails.
    if (std::system("convert -version >/dev/null 2>&1") != 0)
        SLIDORA_SKIP() << "no ImageMagick";
    int compared = 0;
    for (const fs::path& file : GoodFiles()) {
        const fs::path reference = ReferenceOf(file);
        CBmpImageImpl image("");
        ASSERT_EQ(image.ReadFile(file.c_str()), 1) << file;
        // Pixel access shows the colours of palette pictures and of 24-bit rows; run-length and
        // 16-bit or 32-bit pictures are interpreted by drawing.
        const bool direct = image.depth == 24;
        // Palette pictures count only when uncompressed; depth 16 and 32 and run-length pictures
        // are left out whatever their reference.
        const bool indexed = image.depth <= 8 && image.lpbi->biCompression == BI_RGB;
        // Files without a reference, or whose reference file is absent, are skipped and not
        // counted.
        if (reference.empty() || !fs::exists(reference) || !(direct || indexed))
            continue;
        SCOPED_TRACE(file.string());
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgb;
        ASSERT_TRUE(DecodeReference(reference, &width, &height, &rgb)) << reference;
        ASSERT_EQ(width, image.width);
        ASSERT_EQ(height, image.height);
        int wrong = 0;
        for (int row = 0; row < height; ++row) {
            for (int x = 0; x < width; ++x) {
                BYTE r = 0, g = 0, b = 0;
                // The reference comes top row first, while y 0 is the bottom row here; with height
                // 64, reference row 0 is y 63.
                image.GetColor(x, height - 1 - row, &r, &g, &b);
                // Each reference pixel is three bytes, red, green, blue, at (row × width + x) × 3.
                const std::uint8_t* want = &rgb[(std::size_t(row) * width + x) * 3];
                wrong += r != want[0] || g != want[1] || b != want[2];
            }
        }
        EXPECT_EQ(wrong, 0) << "pixels that differ from " << reference;
        ++compared;
    }
    std::printf("%d files compared with their reference\n", compared);
    // Requires more than ten compared files, so a corpus where nearly every file is skipped still
    // fails.
    EXPECT_GT(compared, 10);
}

TEST(BmpCorpus, OtherFilesAreRefusedOrReadWithoutFault) {
    if (!fs::is_directory(kBmpDir))
        SLIDORA_SKIP() << "no corpus at " << kBmpDir;
    const std::set<fs::path> good = GoodFiles();
    int read = 0, refused = 0;
    // The walk covers the whole bmp folder, good files included, which the set lookup then leaves
    // out.
    for (const fs::path& file : BmpFiles(kBmpDir, true)) {
        if (good.count(file))
            continue;
        SCOPED_TRACE(file.string());
        CBmpImageImpl image("");
        if (image.ReadFile(file.c_str())) {
            ++read;
            Exercise(image);
        } else {
            ++refused;
            // A refused file must leave the image without a block.
            EXPECT_EQ(image.lpbi, nullptr);
        }
    }
    std::printf("other files: %d read, %d refused\n", read, refused);
    // Fails when the corpus holds no file outside the good set.
    EXPECT_GT(read + refused, 0);
}
