// The show's read with the photo settings: turned upright, then fitted, in colour; and exactly
// the ordinary read without them.
#include "slideshow/picture_preparation.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "imagelib/codecs/bmp_image.h"
#include "imagelib/codecs/jpeg_image.h"
#include "imagelib/image_file.h"
#include "slideshow/picture_reader.h"
#include "support/exif_block.h"
#include "support/temp_folder.h"

namespace {

// An 80 x 40 picture, its left half red and its right half blue.
void MakeHalves(CImageImpl& image) {
    ASSERT_NE(image.Create(80, 40, 24, COLOR_TYPE_RGB), 0);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 80; ++x)
            image.SetColor(x, y, x < 40 ? 255 : 0, 0, x < 40 ? 0 : 255);
    }
}

// The JPEG of MakeHalves with an Exif block of the orientation spliced in after its start marker.
std::string WriteHalvesJpeg(const TempFolder& dir, int orientation) {
    const std::string path = dir / "photo.jpg";
    CJpgImageImpl image(path.c_str());
    MakeHalves(image);
    image.quality = 95;
    EXPECT_EQ(image.SaveFile(""), 1);
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::vector<std::uint8_t> exif = ExifBlock().Orientation(orientation);
    std::string marker = {'\xFF', '\xE1', static_cast<char>((exif.size() + 2) >> 8),
                          static_cast<char>((exif.size() + 2) & 0xFF)};
    marker.append(exif.begin(), exif.end());
    bytes.insert(2, marker);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path;
}

// Whether the pixel at (x, y), y from the top, is mostly red (or mostly blue).
bool IsRed(CImageFile& picture, int x, int y) {
    BYTE r = 0, g = 0, b = 0;
    picture.GetColor(x, picture.GetHeight() - 1 - y, &r, &g, &b);
    return r > 200 && b < 60;
}
bool IsBlue(CImageFile& picture, int x, int y) {
    BYTE r = 0, g = 0, b = 0;
    picture.GetColor(x, picture.GetHeight() - 1 - y, &r, &g, &b);
    return b > 200 && r < 60;
}

// Stored on its side (orientation 6, to be turned a quarter clockwise): upright it is 40 x 80
// with the red half on top; fitted into 20 x 20 it is 10 x 20.
TEST(ReadPreparedPicture, APhotoOnItsSideComesUprightAndFitted) {
    TempFolder dir;
    const std::string path = WriteHalvesJpeg(dir, 6);
    PictureReadHints hints;
    hints.fullColor = true;
    hints.upright = true;
    hints.fitWidth = 20;
    hints.fitHeight = 20;
    std::unique_ptr<CImageFile> picture(ReadPreparedPicture(path.c_str(), hints, nullptr));
    ASSERT_TRUE(picture->IsValid());
    EXPECT_EQ(picture->GetWidth(), 10);
    EXPECT_EQ(picture->GetHeight(), 20);
    EXPECT_EQ(picture->GetDepth(), 24);
    EXPECT_EQ(picture->GetImpl()->orientation, 1);
    EXPECT_TRUE(IsRed(*picture, 5, 2));
    EXPECT_TRUE(IsBlue(*picture, 5, 17));

    // Turned but not fitted; fitted but not turned.
    hints.fitWidth = hints.fitHeight = 0;
    picture.reset(ReadPreparedPicture(path.c_str(), hints, nullptr));
    EXPECT_EQ(picture->GetWidth(), 40);
    EXPECT_EQ(picture->GetHeight(), 80);
    EXPECT_TRUE(IsRed(*picture, 20, 5));
    hints.upright = false;
    hints.fitWidth = hints.fitHeight = 20;
    picture.reset(ReadPreparedPicture(path.c_str(), hints, nullptr));
    EXPECT_EQ(picture->GetWidth(), 20);
    EXPECT_EQ(picture->GetHeight(), 10);
    EXPECT_TRUE(IsRed(*picture, 2, 5));
}

// Without hints the picture is what the ordinary read gives: 128 colours, stored as it is.
TEST(ReadPreparedPicture, WithoutHintsItIsTheOrdinaryRead) {
    TempFolder dir;
    const std::string path = WriteHalvesJpeg(dir, 6);
    std::unique_ptr<CImageFile> prepared(ReadPreparedPicture(path.c_str(), {}, nullptr));
    std::unique_ptr<CImageFile> ordinary(PictureReader::ReadPicture(path.c_str(), nullptr));
    ASSERT_TRUE(prepared->IsValid());
    EXPECT_EQ(prepared->GetDepth(), 8);
    EXPECT_EQ(prepared->GetWidth(), ordinary->GetWidth());
    EXPECT_EQ(prepared->GetHeight(), ordinary->GetHeight());
    const std::size_t bytes = static_cast<std::size_t>(ordinary->GetEffWidth()) * 40;
    EXPECT_EQ(std::vector<BYTE>(prepared->GetBits(), prepared->GetBits() + bytes),
              std::vector<BYTE>(ordinary->GetBits(), ordinary->GetBits() + bytes));
}

// Every format is fitted, run-length rows too; a file that cannot be read stays a picture
// without pixels.
TEST(ReadPreparedPicture, OtherFormatsAreFittedAndBadFilesStayEmpty) {
    TempFolder dir;
    const std::string bmp = dir / "halves.bmp";
    CBmpImageImpl image(bmp.c_str());
    MakeHalves(image);
    ASSERT_EQ(image.SaveFile(""), 1);
    PictureReadHints hints;
    hints.upright = true;
    hints.fitWidth = 40;
    hints.fitHeight = 40;
    std::unique_ptr<CImageFile> picture(ReadPreparedPicture(bmp.c_str(), hints, nullptr));
    EXPECT_EQ(picture->GetWidth(), 40);
    EXPECT_EQ(picture->GetHeight(), 20);
    EXPECT_TRUE(IsRed(*picture, 10, 10));
    EXPECT_TRUE(IsBlue(*picture, 30, 10));

    std::ofstream(dir / "broken.jpg") << "not a picture";
    picture.reset(ReadPreparedPicture((dir / "broken.jpg").c_str(), hints, nullptr));
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->IsValid());
}

}  // namespace
