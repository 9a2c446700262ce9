#include "imagelib/codecs/jpeg_image.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "codec_fixtures.h"
#include "reference_decoders.h"
#include "support/child_process.h"
#include "support/exif_block.h"
#include "support/skip.h"
#include "support/temp_folder.h"

namespace {

// How far a CMYK file of quality 95 may bring the pattern's colours from where they were, per
// sample: the JPEG's losses and the rounding of the conversions. Mixing up the inverted and the
// plain convention moves them by about 200.
constexpr int kLargestError = 32;
constexpr double kMeanError = 5;

class JpegReaderTest : public ::testing::Test {
protected:
    std::string Write(const JpegPicture& picture, const std::string& name = "picture.jpg") {
        const std::string path = dir_ / name;
        EXPECT_TRUE(WriteJpeg(path, picture));
        return path;
    }

    // Our reading of the file must be djpeg's, pixel for pixel.
    void ExpectReadsAsDjpeg(const std::string& path, const std::string& what) {
        const JpegReference reference = DecodeJpegReference(path, dir_.Path());
        ASSERT_EQ(reference.status, JpegReference::Status::kDecoded) << what;
        CJpgImageImpl image(path.c_str());
        ASSERT_EQ(image.ReadFile(""), 1) << what;
        EXPECT_EQ(image.colorType, COLOR_TYPE_PALETTE) << what;
        EXPECT_EQ(DiffersFromJpegReference(image, reference), "") << what;
    }

    TempFolder dir_;
};

TEST_F(JpegReaderTest, ReadsAsDjpegWithTheSameQuantiser) {
    // Height 1 lands in row 0; the other sizes cut MCUs and the quantiser's dithering apart.
    const std::pair<int, int> sizes[] = {{1, 1}, {5, 1}, {1, 7}, {97, 61}, {320, 200}};
    for (const int components : {1, 3}) {
        for (const bool progressive : {false, true}) {
            for (const auto& [width, height] : sizes) {
                JpegPicture picture;
                picture.width = width;
                picture.height = height;
                picture.components = components;
                picture.progressive = progressive;
                ExpectReadsAsDjpeg(Write(picture), std::to_string(components) + " components, " +
                                                       std::to_string(width) + "x" +
                                                       std::to_string(height) +
                                                       (progressive ? ", progressive" : ""));
            }
        }
    }
}

TEST_F(JpegReaderTest, GreyFilesGetTheGreyRampAndTheirLevelsAsIndices) {
    JpegPicture picture;
    picture.width = 16;
    picture.height = 8;
    picture.components = 1;
    CJpgImageImpl image(Write(picture).c_str());
    ASSERT_EQ(image.ReadFile(""), 1);
    EXPECT_EQ(image.depth, 8);
    ASSERT_NE(image.imagePalette, nullptr);
    ASSERT_EQ(image.imagePalette->GetEntryCount(), 256);
    for (int i = 0; i < 256; ++i) {
        BYTE r = 0, g = 0, b = 0;
        ASSERT_EQ(image.imagePalette->GetEntry(i, &r, &g, &b), 1);
        ASSERT_TRUE(r == i && g == i && b == i) << "entry " << i;
    }
}

TEST_F(JpegReaderTest, ColorFilesGetAtMost128Colors) {
    JpegPicture picture;
    picture.width = 200;
    picture.height = 150;
    CJpgImageImpl image(Write(picture).c_str());
    ASSERT_EQ(image.ReadFile(""), 1);
    ASSERT_NE(image.imagePalette, nullptr);
    EXPECT_GT(image.imagePalette->GetEntryCount(), 16);
    EXPECT_LE(image.imagePalette->GetEntryCount(), 128);
    EXPECT_EQ(image.depth, 8);
    EXPECT_EQ(image.effWidth, 200);
}

TEST_F(JpegReaderTest, CutOffFileIsCompletedByTheLibrary) {
    JpegPicture picture;
    picture.width = 120;
    picture.height = 90;
    const std::string whole = ReadFile(Write(picture)).value_or("");
    const std::string cut = dir_ / "cut.jpg";
    ASSERT_TRUE(WriteFile(cut, whole.substr(0, whole.size() * 2 / 3)));
    ExpectReadsAsDjpeg(cut, "cut-off file");
}

// The offset of the n-th marker of this kind (1 for the first), or 0 when there is none.
std::size_t FindMarker(const std::string& file, std::initializer_list<unsigned char> kinds, int n) {
    for (std::size_t i = 0; i + 1 < file.size(); ++i) {
        const auto kind = static_cast<unsigned char>(file[i + 1]);
        if (static_cast<unsigned char>(file[i]) == 0xFF &&
            std::find(kinds.begin(), kinds.end(), kind) != kinds.end() && --n == 0) {
            return i;
        }
    }
    return 0;
}

// A progressive file whose second scan has impossible spectral bounds: the library stops while
// it takes in the scans, before any row.
std::string WithBrokenSecondScan(std::string file) {
    const std::size_t scan = FindMarker(file, {0xDA}, 2);
    const std::size_t components = static_cast<unsigned char>(file.at(scan + 4));
    file.at(scan + 5 + 2 * components) = 0;  // Ss 0 (DC) with Se above 0
    return file;
}

// The height and width of the frame set to 60000 x 60000.
std::string WithHugeFrame(std::string file) {
    const std::size_t frame = FindMarker(file, {0xC0, 0xC2}, 1);
    file.replace(frame + 5, 4, "\xEA\x60\xEA\x60");
    return file;
}

// The colour pattern as a binary PPM.
std::string PatternPpm(int width, int height) {
    std::string ppm = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c) {
                ppm.push_back(static_cast<char>(PatternSample(x, y, c)));
            }
        }
    }
    return ppm;
}

// CMYK and YCCK files, which the library can neither turn into RGB nor quantise, become 24-bit
// pictures of their colours: Adobe's inverted samples where its marker says so, plain ink
// otherwise. One file comes from another encoder, ImageMagick, which turns the RGB pattern into
// Adobe's inverted CMYK and stores it as YCCK; where the file has Adobe's marker the picture is
// also djpeg's RGB, pixel for pixel.
TEST_F(JpegReaderTest, CmykAndYcckFilesBecome24BitPicturesOfTheirColors) {
    const std::string convert = FindProgram("convert");
    if (convert.empty()) {
        SLIDORA_SKIP() << "ImageMagick's convert is not installed";
    }
    constexpr int kWidth = 97;
    constexpr int kHeight = 61;
    ASSERT_TRUE(WriteFile(dir_ / "pattern.ppm", PatternPpm(kWidth, kHeight)));
    ChildProcess magick;
    ASSERT_TRUE(magick.Start({convert, dir_ / "pattern.ppm", "-colorspace", "CMYK", "-quality",
                              "95", dir_ / "magick.jpg"},
                             EnvironmentWith({}, {})));
    ASSERT_EQ(magick.WaitExit(std::chrono::seconds(60)), 0);

    JpegPicture picture;
    picture.width = kWidth;
    picture.height = kHeight;
    picture.components = 4;
    picture.quality = 95;
    Write(picture, "adobe-cmyk.jpg");
    picture.ycck = true;
    Write(picture, "adobe-ycck.jpg");
    picture.ycck = false;
    picture.adobeMarker = false;
    Write(picture, "plain-cmyk.jpg");

    const struct {
        const char* name;
        bool adobeMarker;
    } cases[] = {
        {"magick.jpg", true},
        {"adobe-cmyk.jpg", true},
        {"adobe-ycck.jpg", true},
        {"plain-cmyk.jpg", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CJpgImageImpl image((dir_ / c.name).c_str());
        ASSERT_EQ(image.ReadFile(""), 1);
        EXPECT_EQ(image.depth, 24);
        EXPECT_EQ(image.colorType, COLOR_TYPE_RGB);
        EXPECT_EQ(image.imagePalette, nullptr);
        // Within what a JPEG of quality 95 keeps of the pattern.
        int largest = 0;
        long total = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                BYTE rgb[3] = {};
                ASSERT_EQ(image.GetColor(x, kHeight - 1 - y, &rgb[0], &rgb[1], &rgb[2]), 1);
                for (int i = 0; i < 3; ++i) {
                    const int error = std::abs(rgb[i] - PatternSample(x, y, i));
                    largest = std::max(largest, error);
                    total += error;
                }
            }
        }
        EXPECT_LE(largest, kLargestError);
        EXPECT_LE(static_cast<double>(total) / (kWidth * kHeight * 3), kMeanError);
        if (c.adobeMarker) {
            const JpegReference reference = DecodeJpegReference(dir_ / c.name, dir_.Path());
            ASSERT_EQ(reference.status, JpegReference::Status::kDecoded);
            EXPECT_EQ(DiffersFromJpegReference(image, reference), "");
        }
    }
}

TEST_F(JpegReaderTest, RefusedFilesLeaveNoPictureNoOpenFileAndNoThread) {
    JpegPicture cmyk;
    cmyk.width = 16;
    cmyk.height = 16;
    cmyk.components = 4;
    const std::string cmykFile = ReadFile(Write(cmyk, "cmyk.jpg")).value_or("");
    ASSERT_TRUE(WriteFile(dir_ / "huge-cmyk.jpg", WithHugeFrame(cmykFile)));
    ASSERT_TRUE(WriteFile(dir_ / "bitmap.jpg", OnePixelBmpFile()));
    JpegPicture color;
    color.width = 64;
    color.height = 48;
    color.progressive = true;
    const std::string progressive = ReadFile(Write(color, "progressive.jpg")).value_or("");
    ASSERT_TRUE(WriteFile(dir_ / "broken-scan.jpg", WithBrokenSecondScan(progressive)));
    ASSERT_TRUE(WriteFile(dir_ / "huge-colour.jpg", WithHugeFrame(progressive)));
    color.components = 1;
    color.progressive = false;
    const std::string grey = ReadFile(Write(color, "grey.jpg")).value_or("");
    ASSERT_TRUE(WriteFile(dir_ / "huge-grey.jpg", WithHugeFrame(grey)));

    for (const char* name : {"missing.jpg", "bitmap.jpg", "broken-scan.jpg", "huge-colour.jpg",
                             "huge-grey.jpg", "huge-cmyk.jpg"}) {
        const int openBefore = OpenFileCount();
        const int threadsBefore = ThreadCount();
        CJpgImageImpl image((dir_ / name).c_str());
        EXPECT_EQ(image.ReadFile(""), 0) << name;
        EXPECT_EQ(image.lpbi, nullptr) << name;
        EXPECT_EQ(OpenFileCount(), openBefore) << name;
        EXPECT_EQ(ThreadCount(), threadsBefore) << name;
    }
}

// Full colour is the library's own decode, byte for byte, in the block's blue-green-red order;
// grey and CMYK files are read as without the hint.
TEST_F(JpegReaderTest, FullColorGivesTheLibrarysOwnColors) {
    PictureReadHints hints;
    hints.fullColor = true;
    const std::pair<int, int> sizes[] = {{1, 1}, {97, 61}};
    for (const bool progressive : {false, true}) {
        for (const auto& [width, height] : sizes) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) +
                         (progressive ? ", progressive" : ""));
            JpegPicture picture;
            picture.width = width;
            picture.height = height;
            picture.progressive = progressive;
            const std::string path = Write(picture);
            const JpegRgb reference = DecodeJpegRgb(path);
            ASSERT_TRUE(reference.ok);
            CJpgImageImpl image(path.c_str());
            ASSERT_EQ(image.ReadFile("", {.hints = hints}), 1);
            EXPECT_EQ(image.depth, 24);
            EXPECT_EQ(image.colorType, COLOR_TYPE_RGB);
            EXPECT_EQ(image.imagePalette, nullptr);
            std::vector<std::uint8_t> ours;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    BYTE r = 0, g = 0, b = 0;
                    image.GetColor(x, height - 1 - y, &r, &g, &b);
                    ours.insert(ours.end(), {r, g, b});
                }
            }
            EXPECT_EQ(ours, reference.pixels);
        }
    }
    JpegPicture grey;
    grey.width = 8;
    grey.height = 8;
    grey.components = 1;
    CJpgImageImpl image(Write(grey, "grey.jpg").c_str());
    ASSERT_EQ(image.ReadFile("", {.hints = hints}), 1);
    EXPECT_EQ(image.depth, 8);
}

// A picture to be shrunk is decoded at the smallest n/8 of its size that is still no smaller
// than the shrunk picture; the fit is taken turned when the picture will be turned.
TEST_F(JpegReaderTest, APictureToBeShrunkIsDecodedSmaller) {
    struct Case {
        const char* name;
        int width, height;
        int fitWidth, fitHeight;
        int orientation;  // stored in the file; 0: no Exif block
        bool upright;
        int readWidth, readHeight;
    };
    const Case cases[] = {
        {"no fit asked", 800, 600, 0, 0, 0, false, 800, 600},
        {"fits already", 800, 600, 1000, 1000, 0, false, 800, 600},
        // Fitted 133 x 100: an eighth (100 x 75) is too small, two eighths do.
        {"a quarter", 800, 600, 200, 100, 0, false, 200, 150},
        // Fitted 720 x 540: three eighths give 300 x 225, six 600 x 450, seven 700 x 525.
        {"not a power of two", 800, 600, 720, 720, 0, false, 800, 600},
        {"seven eighths", 800, 600, 700, 700, 0, false, 700, 525},
        {"an eighth", 1600, 1200, 200, 150, 0, false, 200, 150},
        // Stored on its side: upright it is 600 x 800, fitted 75 x 100, stored 100 x 75.
        {"turned", 800, 600, 200, 100, 6, true, 100, 75},
        {"turn not asked", 800, 600, 200, 100, 6, false, 200, 150},
        {"upright file", 800, 600, 200, 100, 1, true, 200, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JpegPicture picture;
        picture.width = c.width;
        picture.height = c.height;
        if (c.orientation != 0)
            picture.app1 = ExifBlock().Orientation(c.orientation);
        PictureReadHints hints;
        hints.fitWidth = c.fitWidth;
        hints.fitHeight = c.fitHeight;
        hints.upright = c.upright;
        CJpgImageImpl image(Write(picture).c_str());
        ASSERT_EQ(image.ReadFile("", {.hints = hints}), 1);
        EXPECT_EQ(image.width, c.readWidth);
        EXPECT_EQ(image.height, c.readHeight);
    }
}

TEST_F(JpegReaderTest, TheOrientationIsFoundOnlyWhenAsked) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> app1;
        bool upright;
        int orientation;
    };
    std::vector<std::uint8_t> damaged = ExifBlock(true).Orientation(8);
    damaged.resize(20);
    const Case cases[] = {
        {"little-endian", ExifBlock().Orientation(6), true, 6},
        {"big-endian", ExifBlock(true).Orientation(8), true, 8},
        {"not asked", ExifBlock().Orientation(6), false, 1},
        {"no Exif block", {}, true, 1},
        {"damaged block", damaged, true, 1},
        {"out of range", ExifBlock().Orientation(9), true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JpegPicture picture;
        picture.width = 24;
        picture.height = 16;
        picture.app1 = c.app1;
        PictureReadHints hints;
        hints.upright = c.upright;
        CJpgImageImpl image(Write(picture).c_str());
        ASSERT_EQ(image.ReadFile("", {.hints = hints}), 1);
        EXPECT_EQ(image.orientation, c.orientation);
        EXPECT_EQ(image.width, 24);  // the reader itself never turns
    }
}

}  // namespace
