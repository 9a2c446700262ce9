// A damaged picture in a photo folder is ordinary: reading it leaves standard error as it was,
// whatever libjpeg and libpng would say about it, and so does a write the library refuses.
#include <gtest/gtest.h>

#include <string>

#include "codec_fixtures.h"
#include "imagelib/codecs/jpeg_image.h"
#include "imagelib/codecs/png_image.h"
#include "support/captured_stderr.h"
#include "support/temp_folder.h"

namespace {

// Bytes that belong to no marker right after the start of image: the library skips them.
std::string WithBytesBeforeSecondMarker(const std::string& jpeg) {
    std::string changed = jpeg;
    changed.insert(2, "\1\2\3");
    return changed;
}

// A tEXt chunk whose CRC is wrong, put in right after the signature and IHDR (8 + 25 bytes).
std::string WithBadAncillaryCrc(const std::string& png) {
    std::string changed = png;
    changed.insert(33, std::string("\0\0\0\4tEXta\0bc\1\2\3\4", 16));
    return changed;
}

// One byte of the first IDAT's compressed data changed.
std::string WithDamagedImageData(const std::string& png) {
    std::string changed = png;
    const std::size_t idat = changed.find("IDAT");
    changed.at(idat + 6) ^= 0x55;
    return changed;
}

// ReadFile of the reader of the file's extension.
int ReadWithItsReader(const std::string& path) {
    if (path.ends_with(".jpg")) {
        return CJpgImageImpl(path.c_str()).ReadFile("");
    }
    return CPngImageImpl(path.c_str()).ReadFile("");
}

TEST(LibraryMessages, ReadingDamagedFilesWritesNothingToStandardError) {
    TempFolder dir;
    JpegPicture picture;
    picture.width = 120;
    picture.height = 90;
    ASSERT_TRUE(WriteJpeg(dir / "whole.jpg", picture));
    ASSERT_TRUE(WritePng(dir / "whole.png", MakePngPicture(64, 64, 8, 2, false)));
    const std::string jpeg = ReadFile(dir / "whole.jpg").value_or("");
    const std::string png = ReadFile(dir / "whole.png").value_or("");
    ASSERT_FALSE(jpeg.empty());
    ASSERT_FALSE(png.empty());

    const struct {
        const char* name;
        std::string contents;
        int read;  // what the read returns
    } cases[] = {
        // Library warnings: the read goes on to the end.
        {"cut.jpg", jpeg.substr(0, jpeg.size() * 2 / 3), 1},
        {"extraneous-bytes.jpg", WithBytesBeforeSecondMarker(jpeg), 1},
        {"bad-text-crc.png", WithBadAncillaryCrc(png), 1},
        // Library errors.
        {"bitmap.jpg", OnePixelBmpFile(), 0},
        {"bitmap.png", OnePixelBmpFile(), 0},
        {"cut.png", png.substr(0, png.size() / 2), 0},
        {"damaged-idat.png", WithDamagedImageData(png), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / c.name;
        ASSERT_TRUE(WriteFile(path, c.contents));
        CapturedStderr captured;
        const int read = ReadWithItsReader(path);
        const std::string written = captured.Take();
        EXPECT_EQ(read, c.read);
        EXPECT_EQ(written, "");
    }
}

TEST(LibraryMessages, AWriteTheLibraryRefusesWritesNothingToStandardError) {
    TempFolder dir;
    // 16 bits of colour come out as a bit depth of 5, which libpng refuses.
    CPngImageImpl image((dir / "sixteen.png").c_str());
    ASSERT_NE(image.Create(8, 8, 16, COLOR_TYPE_RGB), 0);
    CapturedStderr captured;
    const int saved = image.SaveFile("");
    const std::string written = captured.Take();
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(written, "");
}

}  // namespace
