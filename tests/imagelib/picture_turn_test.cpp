// Turning pictures upright: each orientation's stored picture, as a camera would store the upright
// picture "abc / def", must come back as that upright picture.
#include "imagelib/picture_turn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imagelib/image_impl.h"

namespace {

// A picture of letters, rows top line first, one letter a pixel ('a' to 'f').
using Rows = std::vector<std::string>;

// The letters as colours of a 24-bit picture, or as indices of an 8-bit one with a palette.
void Fill(CImageImpl& image, const Rows& rows, int depth) {
    const int width = static_cast<int>(rows[0].size());
    const int height = static_cast<int>(rows.size());
    ASSERT_NE(image.Create(width, height, depth, depth == 8 ? COLOR_TYPE_PALETTE : COLOR_TYPE_RGB),
              0);
    if (depth == 8) {
        BYTE red[256] = {}, green[256] = {}, blue[256] = {};
        for (int i = 0; i < 256; ++i)
            red[i] = static_cast<BYTE>(i);
        ASSERT_EQ(image.SetPalette(256, red, green, blue), 1);
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const BYTE letter = static_cast<BYTE>(rows[y][x]);
            // GetColor and SetColor count rows from the block's first, the picture's bottom.
            const int row = height - 1 - y;
            if (depth == 8)
                image.SetIndex(x, row, letter);
            else
                image.SetColor(x, row, letter, 0, 0);
        }
    }
}

Rows Letters(CImageImpl& image) {
    Rows rows(static_cast<std::size_t>(image.height), std::string(image.width, '?'));
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            BYTE r = 0, g = 0, b = 0;
            image.GetColor(x, image.height - 1 - y, &r, &g, &b);
            rows[y][x] = static_cast<char>(r);
        }
    }
    return rows;
}

const Rows kUpright = {"abc", "def"};

TEST(TurnUpright, EveryOrientationComesBackUpright) {
    struct Case {
        int orientation;
        Rows stored;
    };
    const Case cases[] = {
        {1, {"abc", "def"}},     {2, {"cba", "fed"}},  // mirrored left to right
        {3, {"fed", "cba"}},                           // half a turn
        {4, {"def", "abc"}},                           // mirrored top to bottom
        {5, {"ad", "be", "cf"}},                       // mirrored along the main diagonal
        {6, {"cf", "be", "ad"}},                       // stored a quarter anticlockwise
        {7, {"fc", "eb", "da"}},                       // mirrored along the other diagonal
        {8, {"da", "eb", "fc"}},                       // stored a quarter clockwise
        {0, {"abc", "def"}},                           // no orientation: as stored
        {9, {"abc", "def"}},
    };
    for (const int depth : {8, 24}) {
        for (const Case& c : cases) {
            SCOPED_TRACE("orientation " + std::to_string(c.orientation) + ", " +
                         std::to_string(depth) + " bits");
            CImageImpl image;
            Fill(image, c.stored, depth);
            ASSERT_EQ(TurnUpright(image, c.orientation), 1);
            EXPECT_EQ(Letters(image), kUpright);
            EXPECT_EQ(image.depth, depth);
            EXPECT_EQ(image.colorType, depth == 8 ? COLOR_TYPE_PALETTE : COLOR_TYPE_RGB);
        }
    }
}

// A palette picture keeps its palette and colour table: what it draws stays the same colours.
TEST(TurnUpright, KeepsThePaletteAndColorTable) {
    constexpr int kE = 'e';
    CImageImpl image;
    Fill(image, {"ad", "be", "cf"}, 8);
    CImagePalette* palette = image.imagePalette;
    const auto table = [&image] {
        return reinterpret_cast<RGBQUAD*>(reinterpret_cast<BYTE*>(image.lpbi) + image.lpbi->biSize);
    };
    table()[kE] = RGBQUAD{1, 2, 3, 0};
    ASSERT_EQ(TurnUpright(image, 5), 1);
    EXPECT_EQ(image.imagePalette, palette);
    EXPECT_EQ(table()[kE].rgbBlue, 1);
    EXPECT_EQ(table()[kE].rgbGreen, 2);
    EXPECT_EQ(table()[kE].rgbRed, 3);
}

TEST(TurnUpright, APictureWithoutPixelsIsRefused) {
    CImageImpl image;
    EXPECT_EQ(TurnUpright(image, 6), 0);
    EXPECT_EQ(TurnUpright(image, 1), 1);  // nothing to do
}

}  // namespace
