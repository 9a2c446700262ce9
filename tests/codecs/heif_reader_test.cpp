// The HEIF reader on HEIC files (heif-enc) and AVIF files (avifenc) made from PNG pictures: held
// against the pictures they were made from and against heif-convert's decoding, with the file's
// rotation, mirroring and crop applied once, and on damaged and hostile files.
#include "imagelib/codecs/heif_image.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include "imagelib/codecs/heif_library.h"
#include "imagelib/codecs/png_image.h"

#include "codec_fixtures.h"
#include "damaged_file_check.h"
#include "photo_fixtures.h"
#include "support/captured_stderr.h"
#include "support/skip.h"
#include "support/temp_folder.h"

namespace {

// heif-enc's options for a file that keeps red, green and blue exactly: no chroma subsampling and
// the identity matrix in place of YCbCr.
constexpr const char* kHeicLossless = "heif-enc -L -p chroma=444 --matrix_coefficients=0";

class HeifReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string missing = MissingTools({"heif-enc", "heif-convert", "avifenc"});
        if (!missing.empty())
            SLIDORA_SKIP() << "missing " << missing;
    }

    // The test pattern's PNG in the test's folder.
    std::string Png(const std::string& name, int width, int height, bool alpha) {
        const std::string path = dir_ / name;
        EXPECT_TRUE(WritePatternPng(path, width, height, alpha));
        return path;
    }

    // The PNG encoded by "heif-enc OPTIONS" or "avifenc OPTIONS" into a file named out.
    std::string Encode(const std::string& png, const std::string& command, const std::string& out) {
        const std::string path = dir_ / out;
        const bool avif = command.starts_with("avifenc");
        EXPECT_TRUE(RunQuietly(command + " " + Quoted(png) + (avif ? " " : " -o ") + Quoted(path)))
            << command;
        return path;
    }

    TempFolder dir_;
};

struct EncodeCase {
    const char* name;
    bool alpha;
    const char* command;
    const char* out;
    int fromSource;  // how far from the source's own pixels; -1 for lossy files
};

const EncodeCase kEncodeCases[] = {
    // heif-enc's lossless mode still rounds a sample by one here and there.
    {"HEIC lossless", false, kHeicLossless, "p.heic", 1},
    {"HEIC lossless with alpha", true, kHeicLossless, "p.heif", 1},
    {"HEIC lossy", false, "heif-enc -q 60", "p.heic", -1},
    {"AVIF lossless", false, "avifenc --lossless", "p.avif", 0},
    {"AVIF lossless with alpha", true, "avifenc --lossless", "p.avif", 1},
    {"AVIF lossy 4:2:0", false, "avifenc -y 420 --min 20 --max 30", "p.avif", -1},
};

// Each file reads as the library decodes it (heif-convert's PNG, alpha composited by the PNG
// reader over the same background), and a lossless one as the picture it was made from.
TEST_F(HeifReaderTest, PicturesReadAsTheLibraryDecodesThem) {
    const std::pair<int, int> sizes[] = {{1, 1}, {37, 29}, {160, 90}};
    for (const EncodeCase& c : kEncodeCases) {
        for (const auto& [width, height] : sizes) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(width) + "x" +
                         std::to_string(height));
            const std::string png = Png("source.png", width, height, c.alpha);
            const std::string path = Encode(png, c.command, c.out);
            CHeifImageImpl heif(path.c_str());
            ASSERT_EQ(heif.ReadFile(""), 1);
            EXPECT_EQ(heif.depth, 24);
            EXPECT_EQ(heif.colorType, c.alpha ? COLOR_TYPE_RGB | COLOR_MASK_ALPHA : COLOR_TYPE_RGB);
            EXPECT_EQ(heif.imagePalette, nullptr);

            const std::string decoded = dir_ / "decoded.png";
            ASSERT_TRUE(RunQuietly("heif-convert " + Quoted(path) + " " + Quoted(decoded)));
            CPngImageImpl library(decoded.c_str());
            ASSERT_EQ(library.ReadFile(""), 1);
            const ColorDistance fromLibrary = Distance(heif, library);
            ASSERT_GE(fromLibrary.max, 0);
            EXPECT_LE(fromLibrary.max, c.alpha ? 1 : 0);

            if (c.fromSource >= 0) {
                CPngImageImpl source(png.c_str());
                ASSERT_EQ(source.ReadFile(""), 1);
                const ColorDistance fromSource = Distance(heif, source);
                ASSERT_GE(fromSource.max, 0);
                EXPECT_LE(fromSource.max, c.fromSource);
            }
        }
    }
}

// Where pixel (x, y) of the shown picture lies in the stored one of size w × h (y = 0 the top).
using SourcePixel = std::function<std::pair<int, int>(int x, int y, int w, int h)>;

// The file's rotation (anticlockwise), mirroring and crop are applied, once: the picture shows as
// the source turned the same way.
TEST_F(HeifReaderTest, TheFileTurnsMirrorsAndCropsThePicture) {
    const struct {
        const char* options;
        int width;
        int height;
        SourcePixel source;
    } cases[] = {
        {"--irot 1", 29, 37,
         [](int x, int y, int w, int) {
             return std::pair{w - 1 - y, x};
         }},
        {"--irot 2", 37, 29,
         [](int x, int y, int w, int h) {
             return std::pair{w - 1 - x, h - 1 - y};
         }},
        {"--irot 3", 29, 37,
         [](int x, int y, int, int h) {
             return std::pair{y, h - 1 - x};
         }},
        {"--imir 0", 37, 29,
         [](int x, int y, int, int h) {
             return std::pair{x, h - 1 - y};
         }},
        {"--imir 1", 37, 29,
         [](int x, int y, int w, int) {
             return std::pair{w - 1 - x, y};
         }},
        {"--crop 6,4,20,16", 20, 16,
         [](int x, int y, int, int) {
             return std::pair{x + 6, y + 4};
         }},
    };
    const std::string png = Png("source.png", 37, 29, false);
    CPngImageImpl source(png.c_str());
    ASSERT_EQ(source.ReadFile(""), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        const std::string path =
            Encode(png, std::string("avifenc --lossless ") + c.options, "turned.avif");
        CHeifImageImpl heif(path.c_str());
        ASSERT_EQ(heif.ReadFile(""), 1);
        ASSERT_EQ(heif.width, c.width);
        ASSERT_EQ(heif.height, c.height);
        int wrong = 0;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const auto [sx, sy] = c.source(x, y, 37, 29);
                BYTE got[3];
                BYTE want[3];
                // GetColor counts rows from the bottom.
                ASSERT_EQ(heif.GetColor(x, c.height - 1 - y, &got[0], &got[1], &got[2]), 1);
                ASSERT_EQ(source.GetColor(sx, 28 - sy, &want[0], &want[1], &want[2]), 1);
                wrong += std::memcmp(got, want, 3) != 0;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

namespace {

// The file with the first 'ispe' box's width and height replaced.
std::string WithStoredSize(std::string file, std::uint32_t width, std::uint32_t height) {
    const std::size_t at = file.find("ispe");
    if (at == std::string::npos || at + 16 > file.size())
        return "";
    for (int i = 0; i < 4; ++i) {
        file[at + 8 + i] = static_cast<char>(width >> (24 - 8 * i));
        file[at + 12 + i] = static_cast<char>(height >> (24 - 8 * i));
    }
    return file;
}

}  // namespace

// A stored size beyond the pixel-block bound is refused from the header, before anything is
// decoded: also when a crop makes the picture shown small, since the library decodes it whole.
TEST_F(HeifReaderTest, HugeDeclaredSizesAreRefused) {
    const std::string png = Png("source.png", 37, 29, false);
    const std::string plain = ReadFile(Encode(png, "avifenc --lossless", "p.avif")).value_or("");
    const std::string cropped =
        ReadFile(Encode(png, "avifenc --lossless --crop 0,0,8,8", "c.avif")).value_or("");
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"20000 x 20000, below the library's own limit", WithStoredSize(plain, 20000, 20000)},
        {"60000 x 60000, beyond the library's own limit", WithStoredSize(plain, 60000, 60000)},
        {"30000 x 10, more bytes than a block holds at 4 a pixel",
         WithStoredSize(plain, 30000, 10)},
        {"an 8 x 8 crop of 20000 x 20000", WithStoredSize(cropped, 20000, 20000)},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.file.empty()) << c.name;
        const std::string path = dir_ / "huge.avif";
        ASSERT_TRUE(WriteFile(path, c.file));
        CHeifImageImpl heif(path.c_str());
        EXPECT_EQ(heif.ReadFile(""), 0) << c.name;
        EXPECT_EQ(heif.lpbi, nullptr) << c.name;
    }
}

// A file cut short, one of another format, one with boxes missing, one that is missing:
// the read returns 0 without a picture, closes its file and prints nothing.
TEST_F(HeifReaderTest, DamagedFilesFailQuietlyWithoutAPicture) {
    const std::string png = Png("source.png", 160, 90, true);
    const std::string heic = ReadFile(Encode(png, "heif-enc -q 50", "p.heic")).value_or("");
    const std::string avif = ReadFile(Encode(png, "avifenc", "p.avif")).value_or("");
    ASSERT_GT(heic.size(), 500u);
    ASSERT_GT(avif.size(), 500u);
    // The decoders conceal spoilt coded data, as a JPEG decoder does; spoilt boxes are errors.
    const auto renamed = [](std::string file, const char* box) {
        const std::size_t at = file.find(box);
        if (at != std::string::npos)
            file[at] = 'x';
        return file;
    };
    const std::optional<std::string> grid =
        ReadFile(SLIDORA_SOURCE_DIR "/tests/fuzz/seeds/fuzz_heif/grid-beyond-its-tiles.heic");
    ASSERT_TRUE(grid);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"HEIC, file type box only", heic.substr(0, 24)},
        {"HEIC, cut in half", heic.substr(0, heic.size() / 2)},
        {"HEIC, last bytes missing", heic.substr(0, heic.size() - 8)},
        {"HEIC, no item locations", renamed(heic, "iloc")},
        {"HEIC, no primary item", renamed(heic, "pitm")},
        {"AVIF, cut in half", avif.substr(0, avif.size() / 2)},
        {"AVIF, last bytes missing", avif.substr(0, avif.size() - 8)},
        {"AVIF, no item properties", renamed(avif, "iprp")},
        {"a BMP file", OnePixelBmpFile()},
        // A fuzzing finding: a 16 x 12 picture whose grid declares a size far beyond its tiles,
        // which the library allocated (2 GB, for seconds) before it found the tiles missing.
        {"HEIC, a grid declared far beyond its tiles", *grid},
    };
    for (const auto& c : cases) {
        const std::string path = dir_ / "damaged.heic";
        ASSERT_TRUE(WriteFile(path, c.bytes));
        ExpectDamagedFileFailsQuietly<CHeifImageImpl>(path, c.name);
    }
    CHeifImageImpl missing((dir_ / "missing.heic").c_str());
    EXPECT_EQ(missing.ReadFile(""), 0);
}

// The library is opened on the first read, by the name the build found; one that cannot be opened
// gives no functions, and the reader then fails as on a damaged file.
TEST(HeifLibrary, OpensTheBuiltAgainstLibraryWithEveryFunction) {
    const HeifLibrary* library = OpenHeifLibrary();
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(OpenHeifLibrary(), library);
    EXPECT_EQ(LoadHeifLibrary("libslidora-no-such-library.so.0"), nullptr);
    EXPECT_EQ(LoadHeifLibrary("libc.so.6"), nullptr);  // opens, but has none of the functions
    EXPECT_EQ(LoadHeifLibrary(""), nullptr);           // the test program, which links libheif
}

// A size the kernel reports for this process in /proc/self/status ("VmPeak:", "VmSize:"), in
// bytes; 0 when it is not there.
std::size_t ProcessStatusBytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(field))
            return std::stoull(line.substr(field.size())) * 1024;
    }
    return 0;
}

// Reads the file under a hard limit of a few gigabytes more address space; exits with 0 when
// the read failed and the process's peak address space grew by less than mostGrowth, 1 otherwise
// (2 when it cannot tell).
[[noreturn]] void ReadAndExitByPeak(const std::string& path, std::size_t mostGrowth) {
    const std::size_t before = ProcessStatusBytes("VmPeak:");
    const rlim_t cap = ProcessStatusBytes("VmSize:") + (rlim_t{4} << 30);
    const rlimit limit{cap, cap};
    if (before == 0 || setrlimit(RLIMIT_AS, &limit) != 0)
        std::_Exit(2);
    CHeifImageImpl heif(path.c_str());
    const int result = heif.ReadFile("");
    const std::size_t growth = ProcessStatusBytes("VmPeak:") - before;
    std::fprintf(stderr, "result %d, peak address space grew by %zu MiB\n", result, growth >> 20);
    std::_Exit(result == 0 && growth < mostGrowth ? 0 : 1);
}

// The damaged grid again, for what its read costs: the library is told a side limit that keeps
// its pictures within the block bound (the square root of the bound in pixels), so it refuses the
// grid's declared size before allocating it. A limit taken from the bound's bytes lets the
// library allocate over 2 GB and still fail cleanly, so the read's result alone cannot tell: the
// read runs in a child of its own whose peak address space may grow by far less than that.
TEST(HeifReaderMemory, TheDamagedGridIsRefusedBeforeTheLibraryAllocatesIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: the library's threads
    EXPECT_EXIT(ReadAndExitByPeak(SLIDORA_SOURCE_DIR
                                  "/tests/fuzz/seeds/fuzz_heif/grid-beyond-its-tiles.heic",
                                  std::size_t{512} << 20),
                testing::ExitedWithCode(0), "");
}

}  // namespace
