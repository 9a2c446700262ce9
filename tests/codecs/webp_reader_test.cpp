// The WebP reader against the PNG pictures the files were made from (cwebp, img2webp), and on
// damaged and hostile files.
#include "imagelib/codecs/webp_image.h"

#include <gtest/gtest.h>
#include <png.h>
#include <webp/decode.h>

#include <cstring>
#include <vector>

#include "imagelib/codecs/png_image.h"
#include "imagelib/pixel_rows.h"

#include "codec_fixtures.h"
#include "damaged_file_check.h"
#include "photo_fixtures.h"
#include "support/captured_stderr.h"
#include "support/skip.h"
#include "support/temp_folder.h"

namespace {

class WebpReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string missing = MissingTools({"cwebp", "img2webp"});
        if (!missing.empty())
            SLIDORA_SKIP() << "missing " << missing;
    }

    // The test pattern's PNG in the test's folder.
    std::string Png(const std::string& name, int width, int height, bool alpha) {
        const std::string path = dir_ / name;
        EXPECT_TRUE(WritePatternPng(path, width, height, alpha));
        return path;
    }

    std::string Webp(const std::string& png, const std::string& options) {
        const std::string path = png + ".webp";
        EXPECT_TRUE(
            RunQuietly("cwebp -quiet " + options + " " + Quoted(png) + " -o " + Quoted(path)))
            << options;
        return path;
    }

    TempFolder dir_;
};

// Lossless files give the PNG's pixels, transparency composited over the same background as the
// PNG reader's (within rounding); lossy files come close.
TEST_F(WebpReaderTest, PicturesReadAsThePngTheyWereMadeFrom) {
    struct Case {
        const char* name;
        bool alpha;
        const char* options;
        int maxDifference;
        double meanDifference;
    } const cases[] = {
        {"lossless", false, "-lossless", 0, 0},
        {"lossless with alpha", true, "-lossless -exact", 1, 0.5},
        {"lossless with alpha, hidden colours changed", true, "-lossless", 1, 0.5},
        {"lossy", false, "-q 95", 255, 4},
        {"lossy with alpha", true, "-q 95", 255, 4},
    };
    const std::pair<int, int> sizes[] = {{1, 1}, {37, 29}, {300, 200}};
    for (const Case& c : cases) {
        for (const auto& [width, height] : sizes) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(width) + "x" +
                         std::to_string(height));
            const std::string png = Png("picture.png", width, height, c.alpha);
            CWebpImageImpl webp(Webp(png, c.options).c_str());
            ASSERT_EQ(webp.ReadFile(""), 1);
            EXPECT_EQ(webp.depth, 24);
            EXPECT_EQ(webp.colorType, c.alpha ? COLOR_TYPE_RGB | COLOR_MASK_ALPHA : COLOR_TYPE_RGB);
            EXPECT_EQ(webp.imagePalette, nullptr);
            CPngImageImpl reference(png.c_str());
            ASSERT_EQ(reference.ReadFile(""), 1);
            const ColorDistance d = Distance(webp, reference);
            ASSERT_GE(d.max, 0);
            EXPECT_LE(d.max, c.maxDifference);
            EXPECT_LE(d.mean, c.meanDifference);
        }
    }
}

// The whole file decoded by libwebp in one call, each pixel composited by the plain formula:
// c × a / 255 + background × (255 − a) / 255 rounded, as blue, green, red, top line first.
std::vector<BYTE> CompositedByTheLibrary(const std::string& file, int& width, int& height) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(file.data());
    std::uint8_t* decoded = WebPDecodeBGRA(data, file.size(), &width, &height);
    if (decoded == nullptr)
        return {};
    const unsigned background[3] = {kAlphaBackgroundBlue, kAlphaBackgroundGreen,
                                    kAlphaBackgroundRed};
    std::vector<BYTE> bgr;
    for (int i = 0; i < width * height; ++i) {
        const unsigned alpha = decoded[4 * i + 3];
        for (int c = 0; c < 3; ++c)
            bgr.push_back(static_cast<BYTE>(
                (decoded[4 * i + c] * alpha + background[c] * (255 - alpha) + 127) / 255));
    }
    WebPFree(decoded);
    return bgr;
}

// Pictures with alpha give, byte for byte, what the library decodes composited in one pass after
// it, whatever the pieces the file is decoded in and the width's remainder of four.
TEST_F(WebpReaderTest, AlphaIsCompositedExactlyAsAfterAWholeDecode) {
    const struct {
        const char* name;
        int width;
        int height;
        int quality;  // -1 for lossless
    } cases[] = {
        {"lossless, one pixel", 1, 1, -1},
        {"lossless, width 4n + 3", 7, 5, -1},
        {"lossless, many pieces", 401, 1031, -1},
        {"lossy with alpha, many pieces", 1202, 1030, 95},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir_ / "alpha.webp";
        ASSERT_TRUE(WriteWebp(path,
                              MakePngPicture(c.width, c.height, 8, PNG_COLOR_TYPE_RGB_ALPHA, false),
                              c.quality));
        const std::string file = ReadFile(path).value_or("");
        if (c.height > 1024) {
            // From 1024 lines on, a file of more than four times 64 KiB takes four pieces.
            ASSERT_GT(file.size(), 4u * 64 * 1024) << "the file should take several pieces";
        }
        int width = 0;
        int height = 0;
        const std::vector<BYTE> expected = CompositedByTheLibrary(file, width, height);
        ASSERT_EQ(expected.size(), static_cast<std::size_t>(c.width) * c.height * 3);
        CWebpImageImpl webp(path.c_str());
        ASSERT_EQ(webp.ReadFile(""), 1);
        ASSERT_EQ(webp.width, width);
        ASSERT_EQ(webp.height, height);
        int differing = 0;
        for (int y = 0; y < height; ++y) {
            const BYTE* row = webp.bits + static_cast<std::size_t>(height - 1 - y) * webp.effWidth;
            const BYTE* want = expected.data() + static_cast<std::size_t>(y) * width * 3;
            differing += std::memcmp(row, want, static_cast<std::size_t>(width) * 3) != 0;
        }
        EXPECT_EQ(differing, 0) << "rows differing";
    }
}

// An animation shows its first frame, over the background where that frame is transparent.
TEST_F(WebpReaderTest, AnAnimationShowsItsFirstFrame) {
    for (const bool alpha : {false, true}) {
        SCOPED_TRACE(alpha ? "first frame with alpha" : "opaque first frame");
        const std::string first = Png("first.png", 45, 31, alpha);
        PngPicture other = MakePngPicture(45, 31, 8, PNG_COLOR_TYPE_RGB, false);
        for (auto& row : other.rows) {
            for (auto& sample : row)
                sample = static_cast<std::uint8_t>(255 - sample);
        }
        const std::string second = dir_ / "second.png";
        ASSERT_TRUE(WritePng(second, other));
        const std::string path = dir_ / "animation.webp";
        ASSERT_TRUE(RunQuietly("img2webp -lossless " + Quoted(first) + " -d 100 " + Quoted(second) +
                               " -o " + Quoted(path)));
        CWebpImageImpl webp(path.c_str());
        ASSERT_EQ(webp.ReadFile(""), 1);
        CPngImageImpl reference(first.c_str());
        ASSERT_EQ(reference.ReadFile(""), 1);
        EXPECT_LE(Distance(webp, reference).max, 1);
        EXPECT_GE(Distance(webp, reference).max, 0);
    }
}

TEST_F(WebpReaderTest, NameGivenReplacesTheFileName) {
    const std::string path = Webp(Png("p.png", 3, 2, false), "-lossless");
    CWebpImageImpl webp("elsewhere.webp");
    ASSERT_EQ(webp.ReadFile(path.c_str()), 1);
    EXPECT_EQ(webp.filename, CString(path.c_str()));
    EXPECT_EQ(webp.ReadFile(""), 1);
}

namespace {

void PutLe(std::string& bytes, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i)
        bytes.push_back(static_cast<char>(value >> (8 * i)));
}

// A RIFF WebP file of the given chunks.
std::string Riff(const std::string& chunks) {
    std::string file = "RIFF";
    PutLe(file, static_cast<std::uint32_t>(4 + chunks.size()), 4);
    return file + "WEBP" + chunks;
}

std::string Chunk(const char* type, const std::string& data) {
    std::string chunk(type, 4);
    PutLe(chunk, static_cast<std::uint32_t>(data.size()), 4);
    chunk += data;
    if (data.size() % 2 != 0)
        chunk.push_back('\0');
    return chunk;
}

// An extended-format header: flags, then the canvas size less one in 24 bits each.
std::string Vp8x(std::uint8_t flags, std::uint32_t width, std::uint32_t height) {
    std::string data(1, static_cast<char>(flags));
    data.append(3, '\0');
    PutLe(data, width - 1, 3);
    PutLe(data, height - 1, 3);
    return Chunk("VP8X", data);
}

// A lossless bitstream's header (size less one in 14 bits each, the alpha hint) and a few bytes
// of nonsense where its data would be.
std::string Vp8l(std::uint32_t width, std::uint32_t height, bool alpha) {
    std::string data(1, '\x2F');
    PutLe(data, (width - 1) | (height - 1) << 14 | (alpha ? 1u : 0u) << 28, 4);
    data.append(16, '\x55');
    return Chunk("VP8L", data);
}

constexpr std::uint8_t kAnimationFlag = 0x02;
constexpr std::uint8_t kAlphaFlag = 0x10;

}  // namespace

// A picture too big for a block is refused from its header, before anything is decoded or
// allocated: a canvas of 16384 × 16384 fits a 24-bit block but not the four-byte buffer that an
// animation or a picture with alpha decodes into.
TEST_F(WebpReaderTest, HugeDeclaredSizesAreRefused) {
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"animation canvas 16384 x 16384", Riff(Vp8x(kAnimationFlag, 16384, 16384))},
        {"animation canvas 2^24 x 2^24",
         Riff(Vp8x(kAnimationFlag | kAlphaFlag, 1u << 24, 1u << 24))},
        {"lossless 16384 x 16384 with alpha", Riff(Vp8l(16384, 16384, true))},
        {"extended 16384 x 16384 with alpha",
         Riff(Vp8x(kAlphaFlag, 16384, 16384) + Vp8l(16384, 16384, true))},
    };
    for (const auto& c : cases) {
        const std::string path = dir_ / "huge.webp";
        ASSERT_TRUE(WriteFile(path, c.file));
        CWebpImageImpl webp(path.c_str());
        EXPECT_EQ(webp.ReadFile(""), 0) << c.name;
        EXPECT_EQ(webp.lpbi, nullptr) << c.name;
    }
}

// A file cut short, one of another format, one with its data spoilt, one that is missing: the
// read returns 0 without a picture, closes its file and prints nothing.
TEST_F(WebpReaderTest, DamagedFilesFailQuietlyWithoutAPicture) {
    const std::string lossless =
        ReadFile(Webp(Png("big.png", 300, 200, true), "-lossless")).value_or("");
    const std::string lossy = ReadFile(Webp(Png("big.png", 300, 200, false), "-q 80")).value_or("");
    ASSERT_GT(lossless.size(), 1000u);
    ASSERT_GT(lossy.size(), 1000u);
    std::string spoilt = lossless;
    for (std::size_t i = 40; i < spoilt.size(); i += 7)
        spoilt[i] = static_cast<char>(spoilt[i] ^ 0x5A);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"header only", lossless.substr(0, 12)},
        {"lossless, cut in the bitstream header", lossless.substr(0, 24)},
        {"lossless, cut in half", lossless.substr(0, lossless.size() / 2)},
        {"lossless, last bytes missing", lossless.substr(0, lossless.size() - 4)},
        {"lossy, cut in half", lossy.substr(0, lossy.size() / 2)},
        {"lossy, last bytes missing", lossy.substr(0, lossy.size() - 4)},
        {"spoilt", spoilt},
        {"a BMP file", OnePixelBmpFile()},
    };
    for (const auto& c : cases) {
        const std::string path = dir_ / "damaged.webp";
        ASSERT_TRUE(WriteFile(path, c.bytes));
        ExpectDamagedFileFailsQuietly<CWebpImageImpl>(path, c.name);
    }
    CWebpImageImpl missing((dir_ / "missing.webp").c_str());
    EXPECT_EQ(missing.ReadFile(""), 0);
}

}  // namespace
