#include "imagelib/codecs/jpg_image.h"

#include <gtest/gtest.h>

#include "codec_fixtures.h"
#include "reference_decoders.h"

namespace {

class JpegReaderTest : public ::testing::Test {
protected:
    std::string Write(const JpegPicture& picture, const std::string& name = "picture.jpg") {
        const std::string path = dir_.Path(name);
        EXPECT_TRUE(WriteJpeg(path, picture));
        return path;
    }

    // Our reading of the file must be djpeg's, pixel for pixel.
    void ExpectReadsAsDjpeg(const std::string& path, const std::string& what) {
        const JpegReference reference = DecodeJpegReference(path, dir_.Path(""));
        ASSERT_EQ(reference.status, JpegReference::Status::kDecoded) << what;
        CJpgImageImpl image(path.c_str());
        ASSERT_EQ(image.ReadFile(""), 1) << what;
        EXPECT_EQ(image.colorType, COLOR_TYPE_PALETTE) << what;
        EXPECT_EQ(DiffersFromJpegReference(image, reference), "") << what;
    }

    TempDir dir_;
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

TEST_F(JpegReaderTest, ColourFilesGetAtMost128Colours) {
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
    const std::vector<std::uint8_t> whole = ReadWholeFile(Write(picture));
    const std::string cut = dir_.Path("cut.jpg");
    ASSERT_TRUE(WriteWholeFile(cut, {whole.begin(), whole.begin() + whole.size() * 2 / 3}));
    ExpectReadsAsDjpeg(cut, "cut-off file");
}

// A progressive file whose second scan has impossible spectral bounds: the library stops while
// it takes in the scans, before any row.
std::vector<std::uint8_t> WithBrokenSecondScan(std::vector<std::uint8_t> file) {
    int scans = 0;
    for (std::size_t i = 0; i + 5 < file.size(); ++i) {
        if (file[i] == 0xFF && file[i + 1] == 0xDA && ++scans == 2) {
            const std::size_t components = file[i + 4];
            file[i + 5 + 2 * components] = 0;  // Ss 0 (DC) with Se above 0
            break;
        }
    }
    return file;
}

// The height and width of the first SOF marker set to 60000 x 60000.
std::vector<std::uint8_t> WithHugeFrame(std::vector<std::uint8_t> file) {
    for (std::size_t i = 0; i + 9 < file.size(); ++i) {
        if (file[i] == 0xFF && (file[i + 1] == 0xC0 || file[i + 1] == 0xC2)) {
            file[i + 5] = 0xEA;
            file[i + 6] = 0x60;
            file[i + 7] = 0xEA;
            file[i + 8] = 0x60;
            break;
        }
    }
    return file;
}

TEST_F(JpegReaderTest, RefusedFilesLeaveNoPictureAndNoOpenFile) {
    JpegPicture cmyk;
    cmyk.width = 16;
    cmyk.height = 16;
    cmyk.components = 4;
    Write(cmyk, "cmyk.jpg");
    cmyk.ycck = true;
    Write(cmyk, "ycck.jpg");
    ASSERT_TRUE(WriteWholeFile(dir_.Path("bitmap.jpg"), {'B', 'M', 0x3A, 0,  0, 0, 0, 0, 0, 0, 0x36,
                                                         0,   0,   0,    40, 0, 0, 0, 1, 0, 0, 0}));
    JpegPicture colour;
    colour.width = 64;
    colour.height = 48;
    colour.progressive = true;
    const std::vector<std::uint8_t> progressive = ReadWholeFile(Write(colour, "progressive.jpg"));
    ASSERT_TRUE(WriteWholeFile(dir_.Path("broken-scan.jpg"), WithBrokenSecondScan(progressive)));
    ASSERT_TRUE(WriteWholeFile(dir_.Path("huge-colour.jpg"), WithHugeFrame(progressive)));
    colour.components = 1;
    colour.progressive = false;
    const std::vector<std::uint8_t> grey = ReadWholeFile(Write(colour, "grey.jpg"));
    ASSERT_TRUE(WriteWholeFile(dir_.Path("huge-grey.jpg"), WithHugeFrame(grey)));

    for (const char* name : {"missing.jpg", "bitmap.jpg", "cmyk.jpg", "ycck.jpg", "broken-scan.jpg",
                             "huge-colour.jpg", "huge-grey.jpg"}) {
        const int openBefore = OpenFileCount();
        CJpgImageImpl image(dir_.Path(name).c_str());
        EXPECT_EQ(image.ReadFile(""), 0) << name;
        EXPECT_EQ(image.lpbi, nullptr) << name;
        EXPECT_EQ(OpenFileCount(), openBefore) << name;
    }
}

}  // namespace
