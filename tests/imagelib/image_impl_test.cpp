/*
 * Tests CImageImpl, which holds a picture in one block: a BITMAPINFOHEADER at lpbi, then a colour
 * table, then the pixel rows at bits. Each row is effWidth bytes and the bottom row comes first.
 * Create shapes that block from width, height, depth and colour type and returns the stride, or 0
 * when it refuses. GetIndex, SetIndex, GetColor and SetColor then read and write single pixels,
 * and all four fail once there is no block. The two helpers measure the distance from header to
 * pixels and view the table that follows the header.
 */
#include "imagelib/image_impl.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The distance is 40 header bytes plus the table. For example, 8 bits with 256 four-byte entries
// gives 40 + 1024 = 1064.
std::ptrdiff_t BitsOffset(const CImageImpl& image) {
    return image.bits - reinterpret_cast<const BYTE*>(image.lpbi);
}

// lpbi + 1 steps over the whole 40-byte header, so the pointer lands on the first table entry.
const RGBQUAD* Table(const CImageImpl& image) {
    return reinterpret_cast<const RGBQUAD*>(image.lpbi + 1);
}

}  // namespace

TEST(CImageImpl, StartsEmpty) {
    CImageImpl image;
    EXPECT_EQ(image.bits, nullptr);
    EXPECT_EQ(image.lpbi, nullptr);
    EXPECT_EQ(image.imagePalette, nullptr);
    EXPECT_EQ(image.transparentIndex, -1);
    // OR-ing the five fields checks that all of them are zero in a single comparison.
    EXPECT_EQ(image.width | image.height | image.depth | image.colorType | image.effWidth, 0);
    // On the base class, both file operations report 0.
    EXPECT_EQ(image.ReadFile("x.bmp"), 0);
    EXPECT_EQ(image.SaveFile("x.bmp"), 0);
}

TEST(CImageImpl, CreateShapesTheBlock) {
    struct Case {
        int width, height, depth, colorType;
        int effWidth, expectedColorType;
        DWORD clrUsed;
        std::ptrdiff_t bitsOffset;
    } cases[] = {
        {10, 5, 8, -1, 12, COLOR_TYPE_GRAY, 256, 1064},
        {10, 5, 24, -1, 32, COLOR_TYPE_RGB, 0, 40},
        {10, 5, 8, 3, 12, COLOR_TYPE_PALETTE, 256, 1064},
        {33, 2, 1, -1, 8, COLOR_TYPE_GRAY, 2, 48},
        {9, 3, 4, -1, 8, COLOR_TYPE_GRAY, 16, 104},
        {7, 3, 2, -1, 4, COLOR_TYPE_GRAY, 4, 56},
        {3, 3, 32, 6, 12, 6, 0, 40},
        {5, 1, 16, -1, 12, COLOR_TYPE_RGB, 0, 40},
    };
    // The stride is the row's bytes rounded up to a multiple of four: 10 pixels at 8 bits pad from
    // 10 to 12 bytes, 30 bytes at 24 bits become 32, 33 one-bit pixels need 5 bytes and get 8, and
    // 5 pixels at 16 bits need 10 and get 12. Depths up to 8 get a table of 2^depth entries
    // (biClrUsed) and default to gray. Deeper pictures get no table, so their pixels start 40
    // bytes in.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.depth);
        CImageImpl image;
        ASSERT_EQ(image.Create(c.width, c.height, c.depth, c.colorType), c.effWidth);
        EXPECT_EQ(image.effWidth, c.effWidth);
        EXPECT_EQ(image.colorType, c.expectedColorType);
        EXPECT_EQ(BitsOffset(image), c.bitsOffset);
        const BITMAPINFOHEADER& h = *image.lpbi;
        EXPECT_EQ(h.biSize, 40u);
        EXPECT_EQ(h.biWidth, c.width);
        EXPECT_EQ(h.biHeight, c.height);
        EXPECT_EQ(h.biPlanes, 1);
        EXPECT_EQ(h.biBitCount, c.depth);
        EXPECT_EQ(h.biCompression, BI_RGB);
        // The image size is stride times height, for example 12 × 5 = 60 in the first case.
        EXPECT_EQ(h.biSizeImage, static_cast<DWORD>(c.effWidth * c.height));
        EXPECT_EQ(h.biClrUsed, c.clrUsed);
        // Resolution and the important-colour count stay zero.
        EXPECT_EQ(h.biXPelsPerMeter | h.biYPelsPerMeter | static_cast<LONG>(h.biClrImportant), 0);
    }
}

TEST(CImageImpl, NewTablesHoldTheStandardColorsPerWholeBlockOfSixteen) {
    CImageImpl eight;
    eight.Create(4, 4, 8, -1);
    // The 256 entries are sixteen repeats of one 16-colour set. The checks probe entry 1 as red at
    // 128 with no green or blue, 7 as a grey of 192 per channel, 12 as full blue without red, and
    // 15 as white, each with reserved byte 0.
    for (int block = 0; block < 16; ++block) {
        const RGBQUAD* t = Table(eight) + 16 * block;
        EXPECT_EQ((t[1].rgbRed << 16) | (t[1].rgbGreen << 8) | t[1].rgbBlue, 128 << 16);
        EXPECT_EQ(t[7].rgbRed + t[7].rgbGreen + t[7].rgbBlue, 3 * 192);
        EXPECT_EQ(t[12].rgbBlue, 255);
        EXPECT_EQ(t[12].rgbRed, 0);
        EXPECT_EQ(t[15].rgbRed & t[15].rgbGreen & t[15].rgbBlue, 255);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(t[i].rgbReserved, 0);
    }
    // New pixel bytes are zero, so every pixel starts at index 0.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(eight.GetIndex(x, y), 0);
    }

    CImageImpl four;
    four.Create(4, 4, 4, -1);
    // At 4 bits the table is exactly one set of 16, and entry 9 is full red without green.
    EXPECT_EQ(Table(four)[9].rgbRed, 255);
    EXPECT_EQ(Table(four)[9].rgbGreen, 0);

    CImageImpl one;  // fewer than 16 entries: the table stays zero
    one.Create(4, 4, 1, -1);
    EXPECT_EQ(std::memcmp(Table(one), "\0\0\0\0\0\0\0\0", 8), 0);
}

TEST(CImageImpl, CreateWithoutPixelsAndRefusedShapes) {
    CImageImpl image;
    EXPECT_EQ(image.Create(0, 5, 8, -1), 0);  // a block without pixel bytes
    EXPECT_NE(image.lpbi, nullptr);
    // Width 0 gives stride 0 and an empty image size, so this 0 is a success that leaves a block.
    // The same 0 also marks refusal below, so only lpbi tells the two apart.
    EXPECT_EQ(image.lpbi->biSizeImage, 0u);

    struct Case {
        int width, height, depth;
    } refused[] = {
        {-1, 5, 8},         {5, -1, 8},        {5, 5, -8},
        {5, 5, 33},         {65536, 65536, 8},  // beyond the pixel bound
        {1 << 28, 1, 32},                       // rows beyond the block bound
        {0x7FFFFFFF, 1, 1},
    };
    // Each refusal starts from a valid 4x4 palette image with a planted stride. A refused Create
    // must leave no block (lpbi and bits null), yet it records the requested width and leaves
    // effWidth as it was.
    for (const Case& c : refused) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.depth);
        CImageImpl refusedImage;
        refusedImage.Create(4, 4, 8, 3);
        refusedImage.effWidth = 1234;
        EXPECT_EQ(refusedImage.Create(c.width, c.height, c.depth, -1), 0);
        EXPECT_EQ(refusedImage.lpbi, nullptr);
        EXPECT_EQ(refusedImage.bits, nullptr);
        EXPECT_EQ(refusedImage.width, c.width);
        EXPECT_EQ(refusedImage.effWidth, 1234);  // the old stride stays
        // The shape says "inside", yet there is no block: nothing may be touched.
        EXPECT_EQ(refusedImage.GetIndex(0, 0), -1);
        EXPECT_EQ(refusedImage.SetIndex(0, 0, 1), 0);
        BYTE r, g, b;
        EXPECT_EQ(refusedImage.GetColor(0, 0, &r, &g, &b), 0);
        EXPECT_EQ(refusedImage.SetColor(0, 0, 1, 2, 3), 0);
    }
}

// Inside accepts 0 ≤ x < width and 0 ≤ y < height, so (2,1) is the last point inside this 3x2
// image.
TEST(CImageImpl, InsideIsTheHalfOpenRectangle) {
    CImageImpl image;
    image.Create(3, 2, 8, -1);
    struct Case {
        int x, y, inside;
    } cases[] = {{0, 0, 1}, {2, 1, 1}, {3, 0, 0}, {0, 2, 0}, {-1, 0, 0}, {0, -1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(image.Inside(c.x, c.y), c.inside) << c.x << "," << c.y;
}

TEST(CImageImpl, IndexAccessAddressesRowsBottomUp) {
    CImageImpl image;
    image.Create(5, 3, 8, -1);
    image.bits[0] = 7;                       // first row in memory: the bottom row
    // Row y begins y × effWidth bytes into bits; 5 pixels padded to 8-byte rows put row 2 at byte
    // 16.
    image.bits[2 * image.effWidth + 4] = 9;  // top-right pixel
    EXPECT_EQ(image.GetIndex(0, 0), 7);
    EXPECT_EQ(image.GetIndex(4, 2), 9);
    EXPECT_EQ(image.SetIndex(1, 1, 0x1FF), 1);  // the low 8 bits
    EXPECT_EQ(image.bits[image.effWidth + 1], 0xFF);
    // Outside the picture, GetIndex gives -1 and SetIndex gives 0.
    EXPECT_EQ(image.GetIndex(5, 0), -1);
    EXPECT_EQ(image.SetIndex(-1, 0, 1), 0);

    CImageImpl rgb;
    rgb.Create(2, 2, 24, -1);
    // A 24-bit picture has no indices: GetIndex gives -1, and SetIndex refuses and leaves the
    // pixel byte untouched.
    EXPECT_EQ(rgb.GetIndex(0, 0), -1);
    EXPECT_EQ(rgb.SetIndex(0, 0, 1), 0);
    EXPECT_EQ(rgb.bits[0], 0);
}

TEST(CImageImpl, SmallDepthsReadAndWriteThePixelsOwnBits) {
    struct Case {
        int depth;
        int x;
        int value;
        BYTE byteIndex;
        BYTE expectedByte;
    } cases[] = {
        {1, 0, 1, 0, 0x80},   {1, 7, 1, 0, 0x01},   {1, 9, 1, 1, 0x40},
        {2, 0, 3, 0, 0xC0},   {2, 3, 2, 0, 0x02},   {2, 5, 1, 1, 0x10},
        {4, 0, 0xA, 0, 0xA0}, {4, 1, 0x5, 0, 0x05}, {4, 4, 0xF, 2, 0xF0},
    };
    // Pixels fill a byte from its most significant bits. At 1 bit, x=0 is 0x80, x=7 is 0x01 and
    // x=9 is bit 6 of byte 1. At 2 bits, x=5 is the second pair of byte 1, so value 1 becomes
    // 0x10. At 4 bits, even x use the high nibble.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "depth " << c.depth << " x " << c.x);
        CImageImpl image;
        image.Create(12, 2, c.depth, -1);
        ASSERT_EQ(image.SetIndex(c.x, 1, c.value), 1);
        // Row 1 is checked byte by byte, so a write that spills into a neighbouring byte is
        // caught.
        const BYTE* row = image.bits + image.effWidth;
        for (int i = 0; i < image.effWidth; ++i) {
            EXPECT_EQ(row[i], i == c.byteIndex ? c.expectedByte : 0) << "byte " << i;
        }
        EXPECT_EQ(image.GetIndex(c.x, 1), c.value);
        EXPECT_EQ(image.GetIndex(c.x, 0), 0);
        // Setting a neighbour leaves this pixel alone; a value wider than the depth is cut.
        image.SetIndex(c.x ^ 1, 1, 0xFF);
        EXPECT_EQ(image.GetIndex(c.x, 1), c.value);
        // x ^ 1 is the pixel next to x in the same byte. 0xFF is cut to the depth, giving (1 <<
        // depth) - 1, for example 3 at 2 bits.
        EXPECT_EQ(image.GetIndex(c.x ^ 1, 1), (1 << c.depth) - 1);
    }
}

TEST(CImageImpl, DirectColorRoutesServeDepths24And32Only) {
    for (int depth : {24, 32}) {
        CImageImpl image;
        image.Create(3, 2, depth, -1);
        const int bytes = depth / 8;
        // At 32 bits the fourth byte of pixel 2 is planted beforehand to show that only three
        // bytes are written. At 24 bits the same offset falls in the row padding and is not
        // checked.
        image.bits[image.effWidth + 2 * bytes + 3] = 0x77;  // the fourth byte stays alone
        EXPECT_EQ(image.SetColor(2, 1, 10, 20, 30), 1);
        const BYTE* p = image.bits + image.effWidth + 2 * bytes;
        // The bytes sit in blue, green, red order.
        EXPECT_EQ(p[0], 30);
        EXPECT_EQ(p[1], 20);
        EXPECT_EQ(p[2], 10);
        if (depth == 32) {
            EXPECT_EQ(p[3], 0x77);
        }
        BYTE r = 0, g = 0, b = 0;
        EXPECT_EQ(image.GetColor(2, 1, &r, &g, &b), 1);
        EXPECT_EQ(r, 10);
        EXPECT_EQ(g, 20);
        EXPECT_EQ(b, 30);
        // x=3 and y=2 lie just outside the 3x2 picture.
        EXPECT_EQ(image.GetColor(3, 1, &r, &g, &b), 0);
        EXPECT_EQ(image.SetColor(0, 2, 1, 1, 1), 0);
    }
    // Other depths without a palette: nothing read or written.
    for (int depth : {1, 4, 8, 16}) {
        CImageImpl image;
        image.Create(1, 1, depth, -1);
        BYTE r, g, b;
        EXPECT_EQ(image.GetColor(0, 0, &r, &g, &b), 0) << depth;
        EXPECT_EQ(image.SetColor(0, 0, 255, 255, 255), 0) << depth;
        // The pixel byte stays zero, so the refused SetColor wrote nothing.
        EXPECT_EQ(image.bits[0], 0) << depth;
    }
}

TEST(CImageImpl, CreateDropsThePaletteAndKeepsTheTransparentIndex) {
    CImageImpl image;
    image.Create(4, 4, 8, -1);
    const BYTE ramp[2] = {0, 255};
    image.SetPalette(2, ramp, nullptr, nullptr);
    image.transparentIndex = 5;
    ASSERT_NE(image.imagePalette, nullptr);
    // The second Create clears imagePalette and returns to gray, while transparentIndex is a field
    // that Create leaves alone.
    image.Create(4, 4, 8, -1);
    EXPECT_EQ(image.imagePalette, nullptr);
    EXPECT_EQ(image.colorType, COLOR_TYPE_GRAY);
    EXPECT_EQ(image.transparentIndex, 5);
}

TEST(CImageImpl, PixelOperationsGoThroughTheVirtualSlots) {
    // A subclass that narrows Inside: the colour operations must ask it.
    struct Narrow : CImageImpl {
        // Only the origin counts as inside.
        int Inside(int x, int y) override { return x == 0 && y == 0; }
    } image;
    image.Create(4, 4, 24, -1);
    // (1,0) lies in the 4x4 block, but the override refuses it, which shows SetColor calls Inside
    // through the virtual slot.
    EXPECT_EQ(image.SetColor(1, 0, 1, 2, 3), 0);
    EXPECT_EQ(image.SetColor(0, 0, 1, 2, 3), 1);
}
