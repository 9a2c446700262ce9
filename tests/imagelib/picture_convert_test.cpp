// Conversions before a writer: run-length rows decoded, index depths widened, deep pictures to 24
// bits, each keeping the picture's pixels and palette.
#include "imagelib/picture_convert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imagelib/codecs/bmp_image.h"
#include "support/bmp_fixture.h"

namespace {

// Indices of the picture, rows of the block from the first (the bottom line).
std::vector<int> Indices(CImageImpl& image) {
    std::vector<int> indices;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            indices.push_back(image.GetIndex(x, y));
        }
    }
    return indices;
}

// Each pixel's colour packed as 0xRRGGBB, bottom row first. The test fails if any pixel has no
// colour.
std::vector<int> Colors(CImageImpl& image) {
    std::vector<int> colors;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            BYTE r = 0, g = 0, b = 0;
            EXPECT_EQ(image.GetColor(x, y, &r, &g, &b), 1);
            colors.push_back(r << 16 | g << 8 | b);
        }
    }
    return colors;
}

TEST(DecodeRunLengthRows, GivesPlainRowsOfTheSameIndices) {
    struct Case {
        const char* name;
        int depth;
        DWORD compression;
        std::vector<std::uint8_t> codes;
        std::vector<int> indices;  // bottom line first
    };
    const Case cases[] = {
        {"RLE8", 8, BI_RLE8, {4, 7, 0, 0, 2, 9, 2, 8, 0, 1}, {7, 7, 7, 7, 9, 9, 8, 8}},
        {"RLE4", 4, BI_RLE4, {4, 0x12, 0, 0, 0, 4, 0x34, 0x56, 0, 1}, {1, 2, 1, 2, 3, 4, 5, 6}},
        // A delta leaves pixels that no code sets: they get index 0.
        {"RLE8 with a delta", 8, BI_RLE8, {1, 5, 0, 2, 2, 1, 1, 6, 0, 1}, {5, 0, 0, 0, 0, 0, 0, 6}},
    };
    for (const Case& c : cases) {
        // The header needs only the depth, the compression and the length of the run-length codes
        // as the image size.
        InfoHeader h;
        h.bitCount = static_cast<std::uint16_t>(c.depth);
        h.compression = c.compression;
        h.sizeImage = static_cast<std::uint32_t>(c.codes.size());
        CBmpImageImpl image("");
        ASSERT_EQ(
            image.ReadFile(WriteTemp("rle.bmp", MakeBmp(h, Quads(1 << c.depth), c.codes)).c_str()),
            1)
            << c.name;
        // Palette entry 5 is read before decoding so that the palette can be shown unchanged
        // afterwards.
        BYTE r5 = 0, g5 = 0, b5 = 0;
        image.imagePalette->GetEntry(5, &r5, &g5, &b5);

        // Decoding rewrites the rows as plain indices, switches the header to BI_RGB and keeps the
        // depth.
        ASSERT_EQ(DecodeRunLengthRows(image), 1) << c.name;
        EXPECT_EQ(image.lpbi->biCompression, BI_RGB) << c.name;
        EXPECT_EQ(image.depth, c.depth) << c.name;
        EXPECT_EQ(Indices(image), c.indices) << c.name;
        BYTE r = 0, g = 0, b = 0;
        ASSERT_EQ(image.imagePalette->GetEntry(5, &r, &g, &b), 1) << c.name;
        EXPECT_EQ((std::vector<BYTE>{r, g, b}), (std::vector<BYTE>{r5, g5, b5})) << c.name;
        // With plain rows there is nothing left to decode, so the call returns 0.
        EXPECT_EQ(DecodeRunLengthRows(image), 0) << c.name << ": plain rows already";
    }
}

TEST(WidenIndexDepth, KeepsIndicesAndPalette) {
    CImageImpl image;
    // 13 pixels at 2 bits take 26 bits, so each row is 4 bytes.
    ASSERT_NE(image.Create(13, 3, 2, COLOR_TYPE_PALETTE), 0);
    const BYTE rgb[12] = {1, 2, 3, 40, 50, 60, 70, 80, 90, 200, 210, 220};
    image.SetPaletteRGB(4, rgb);
    for (int i = 0; i < 13 * 3; ++i) {
        // i * 7 % 4 cycles through indices 0, 3, 2, 1, so all four palette entries appear.
        image.SetIndex(i % 13, i / 13, i * 7 % 4);
    }
    const std::vector<int> indices = Indices(image);
    const std::vector<int> colors = Colors(image);

    // At 4 bits, 13 pixels take 52 bits, which is 7 bytes padded to a stride of 8.
    ASSERT_EQ(WidenIndexDepth(image, 4), 1);
    EXPECT_EQ(image.depth, 4);
    EXPECT_EQ(image.effWidth, 8);
    EXPECT_EQ(Indices(image), indices);
    EXPECT_EQ(Colors(image), colors);
    EXPECT_EQ(WidenIndexDepth(image, 2), 0);  // never narrower
}

TEST(ConvertToRgb24, KeepsTheColorsOfDeepPictures) {
    struct Case {
        const char* name;
        InfoHeader header;
        std::vector<std::uint8_t> pixels;  // two pixels
        std::vector<int> colors;
    };
    InfoHeader bitfields;
    bitfields.bitCount = 16;
    bitfields.width = 2;
    bitfields.height = 1;
    bitfields.compression = BI_BITFIELDS;
    // 52 is the 40-byte header plus three 4-byte masks.
    bitfields.size = 52;
    bitfields.masks = {0xF800, 0x07E0, 0x001F};
    InfoHeader rgb555 = bitfields;
    rgb555.size = 40;
    // A BI_RGB header without masks; at 16 bits the last case's expected colours are those of 5
    // bits per channel.
    rgb555.compression = BI_RGB;
    rgb555.masks = {};
    InfoHeader rgb32 = rgb555;
    rgb32.bitCount = 32;
    // 32-bit pixels store blue, green, red and one unused byte, so bytes 1, 2, 3 give 0x030201.
    const Case cases[] = {
        {"16-bit 5-6-5", bitfields, {0x1F, 0x00, 0xE0, 0x07}, {0x0000FF, 0x00FF00}},
        {"16-bit 5-5-5", rgb555, {0x00, 0x7C, 0x1F, 0x00}, {0xFF0000, 0x0000FF}},
        {"32-bit", rgb32, {1, 2, 3, 0, 200, 100, 50, 0}, {0x030201, 0x3264C8}},
    };
    for (const Case& c : cases) {
        CBmpImageImpl image("");
        ASSERT_EQ(image.ReadFile(WriteTemp("deep.bmp", MakeBmp(c.header, {}, c.pixels)).c_str()), 1)
            << c.name;
        // Every depth converts to 24-bit RGB with the same colours per pixel as before.
        ASSERT_EQ(ConvertToRgb24(image), 1) << c.name;
        EXPECT_EQ(image.depth, 24) << c.name;
        EXPECT_EQ(image.colorType, COLOR_TYPE_RGB) << c.name;
        EXPECT_EQ(Colors(image), c.colors) << c.name;
    }
}

}  // namespace
