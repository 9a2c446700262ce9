// Transparency in full colour: every format with alpha, read with the show's background in the
// hints, composites over that colour; in 128 colours over the fixed one, whatever the hints name.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "imagelib/image_file.h"
#include "imagelib/pixel_rows.h"

#include "gif_test_support.h"
#include "photo_fixtures.h"
#include "support/skip.h"
#include "support/temp_folder.h"

namespace {

// Three squares side by side: opaque, fully transparent and half transparent.
constexpr int kSide = 16;
constexpr int kWidth = 3 * kSide;
constexpr int kHalf = 128;

struct Square {
    std::uint8_t red, green, blue, alpha;
};

// Colours: a red, then anything (hidden), then a blue; grey pictures take their red as the level.
constexpr Square kSquares[3] = {{200, 60, 20, 255}, {90, 90, 90, 0}, {10, 40, 240, kHalf}};

std::uint8_t Over(std::uint8_t colour, std::uint8_t alpha, std::uint8_t background) {
    return static_cast<std::uint8_t>((colour * alpha + background * (255 - alpha) + 127) / 255);
}

// The PNG of the squares in one of the colour types with transparency.
PngPicture SquaresPng(int colorType) {
    PngPicture png;
    png.width = kWidth;
    png.height = kSide;
    png.colorType = colorType;
    const bool grey = (colorType & PNG_COLOR_MASK_COLOR) == 0;
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        for (const Square& s : kSquares) {
            png.palette.insert(png.palette.end(), {s.red, s.green, s.blue});
            png.paletteAlpha.push_back(s.alpha);
        }
    }
    if (colorType == PNG_COLOR_TYPE_GRAY) {  // the hidden square's level is the transparent one
        png.hasTransparentColor = true;
        png.transparentGray = kSquares[1].red;
    }
    for (int y = 0; y < kSide; ++y) {
        std::vector<std::uint8_t> row;
        for (int x = 0; x < kWidth; ++x) {
            const int i = x / kSide;
            const Square& s = kSquares[i];
            if (colorType == PNG_COLOR_TYPE_PALETTE)
                row.push_back(static_cast<std::uint8_t>(i));
            else if (grey)
                row.push_back(s.red);
            else
                row.insert(row.end(), {s.red, s.green, s.blue});
            if (colorType & PNG_COLOR_MASK_ALPHA)
                row.push_back(s.alpha);
        }
        png.rows.push_back(row);
    }
    return png;
}

// The squares as a GIF: red, the transparent index, blue (a GIF has no partial transparency).
bool WriteSquaresGif(const std::string& path) {
    giftest::GiflibImage image;
    image.width = kWidth;
    image.height = kSide;
    for (const Square& s : kSquares)
        image.globalTable.push_back({s.red, s.green, s.blue});
    image.globalTable.push_back({0, 0, 0});
    image.transparent = 1;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kWidth; ++x)
            image.pixels.push_back(static_cast<BYTE>(x / kSide == 2 ? 2 : x / kSide));
    }
    return giftest::WriteGiflib(path, {image});
}

struct Format {
    const char* name;
    const char* file;
    std::function<bool(const std::string&)> write;
    bool grey = false;           // the squares' red as grey levels
    bool partial = true;         // the half square is half transparent
    int tolerance = 0;           // of a lossy encoder
    const char* tool = nullptr;  // a command-line encoder it needs
};

std::vector<Format> Formats(const TempFolder& dir) {
    const auto png = [](int colorType) {
        return
            [colorType](const std::string& path) { return WritePng(path, SquaresPng(colorType)); };
    };
    const std::string source = dir / "source.png";
    return {
        {"PNG with alpha", "rgba.png", png(PNG_COLOR_TYPE_RGB_ALPHA)},
        {"PNG grey with alpha", "ga.png", png(PNG_COLOR_TYPE_GRAY_ALPHA), true},
        {"PNG palette with tRNS", "palette.png", png(PNG_COLOR_TYPE_PALETTE)},
        {"PNG grey with tRNS", "grey.png", png(PNG_COLOR_TYPE_GRAY), true, false},
        {"WebP lossless", "a.webp",
         [](const std::string& path) {
             return WriteWebp(path, SquaresPng(PNG_COLOR_TYPE_RGB_ALPHA));
         }},
        {"HEIC", "a.heic",
         [](const std::string& path) {
             return WriteHeic(path, SquaresPng(PNG_COLOR_TYPE_RGB_ALPHA));
         },
         false, true, 12},
        {"AVIF lossless", "a.avif",
         [source](const std::string& path) {
             return WritePng(source, SquaresPng(PNG_COLOR_TYPE_RGB_ALPHA)) &&
                    RunQuietly("avifenc --lossless " + Quoted(source) + " " + Quoted(path));
         },
         false, true, 1, "avifenc"},
        {"GIF", "a.gif", WriteSquaresGif, false, false},
    };
}

// What the centre of square i should read as over background.
std::vector<int> Expected(const Format& f, int i, COLORREF background) {
    Square s = kSquares[i];
    if (i == 2 && !f.partial)
        s.alpha = 255;  // a grey value or GIF index is opaque unless it is the transparent one
    if (f.grey)
        s.green = s.blue = s.red;
    return {Over(s.red, s.alpha, GetRValue(background)),
            Over(s.green, s.alpha, GetGValue(background)),
            Over(s.blue, s.alpha, GetBValue(background))};
}

TEST(AlphaBackground, FullColourCompositesOverTheShowsBackgroundAndPaletteReadsKeepTheirs) {
    TempFolder dir;
    for (const Format& f : Formats(dir)) {
        SCOPED_TRACE(f.name);
        if (f.tool && !HaveTool(f.tool)) {
            if (slidora_test::UnderCi())
                ADD_FAILURE() << "missing " << f.tool;
            continue;
        }
        const std::string path = dir / f.file;
        ASSERT_TRUE(f.write(path));
        struct Read {
            bool fullColor;
            COLORREF background;
            COLORREF seen;  // what transparency should show
        } const reads[] = {
            {true, RGB(128, 128, 128), RGB(128, 128, 128)},
            {true, RGB(250, 20, 100), RGB(250, 20, 100)},
            // Grey pictures of 128 colours stay grey, over the library's grey background, black.
            {false, RGB(128, 128, 128), f.grey ? RGB(0, 0, 0) : kAlphaBackground},
        };
        for (const Read& r : reads) {
            SCOPED_TRACE(testing::Message() << "full colour " << r.fullColor << ", background "
                                            << std::hex << r.background);
            PictureReadHints hints;
            hints.fullColor = r.fullColor;
            hints.background = r.background;
            CImageFile file(path.c_str(), IMAGE_FORMAT_UNKNOWN, nullptr, &hints);
            ASSERT_TRUE(file.IsValid());
            ASSERT_EQ(file.GetWidth(), kWidth);
            if (f.file == std::string("a.gif") && !r.fullColor) {
                // 128 colours keep the transparent index, drawn through a mask.
                EXPECT_EQ(file.GetImpl()->transparentIndex, 1);
                continue;
            }
            EXPECT_EQ(file.GetImpl()->transparentIndex, -1);
            for (int i = 0; i < 3; ++i) {
                BYTE red = 0, green = 0, blue = 0;
                ASSERT_TRUE(file.GetColor(i * kSide + kSide / 2, kSide / 2, &red, &green, &blue));
                const std::vector<int> expected = Expected(f, i, r.seen);
                const int got[3] = {red, green, blue};
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(got[c], expected[c], f.tolerance)
                        << "square " << i << ", channel " << c;
            }
        }
    }
}

}  // namespace
