// Transparent GIF pictures drawn as the slideshow draws them (palette selected, StretchDraw): the
// transparent pixels leave the background, every other pixel shows its colour. This holds only
// when the palette has pure black and pure white, also for the tables where the reader had to put
// one of them back.
#include <gtest/gtest.h>

#include <cstdint>

#include "gif_test_support.h"
#include "imagelib/codecs/gif_image.h"
#include "platform/gdi/dc.h"

namespace {

using giftest::Rgb;

// Any surface pixel still equal to this value after drawing was not written by the draw.
constexpr std::uint32_t kBackground = 0xFF123456;

// Opaque alpha in the top byte, then red, green and blue, the same layout as kBackground.
std::uint32_t Argb(BYTE r, BYTE g, BYTE b) {
    return 0xFF000000u | (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
}

// Green is fixed at 1, so no entry of a ramp is pure black or pure white.
std::vector<Rgb> Ramp(int count, BYTE blue) {
    std::vector<Rgb> table;
    for (int i = 0; i < count; ++i)
        table.push_back({static_cast<BYTE>(i), 1, blue});
    return table;
}

TEST(GifDraw, TransparentPixelsShowTheBackground) {
    const std::vector<Rgb> fourColors = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
    std::vector<Rgb> onlyWhiteTransparent = Ramp(256, 9);
    // The table's only white, made transparent below, so the reader has to put white back
    // elsewhere.
    onlyWhiteTransparent[40] = {255, 255, 255};
    std::vector<Rgb> withBlack = Ramp(256, 9);
    // Black already present, so the reader has no need to add it.
    withBlack[0] = {0, 0, 0};
    struct Case {
        const char* name;
        std::vector<Rgb> table;
        int transparent;
    };
    const Case cases[] = {
        {"transparent entry in a small table", fourColors, 2},
        {"transparent entry beyond a table without black", fourColors, 10},
        {"full table without black or white, transparent 255", Ramp(256, 9), 255},
        {"full table whose only white is transparent", onlyWhiteTransparent, 40},
        {"full table with black, transparent 7", withBlack, 7},
    };
    const int width = 12, height = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BYTE> pixels(width * height);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            // Every third pixel is transparent. The rest take i * 7 mod the table size, which can
            // also land on the transparent index; the check below goes by index either way.
            pixels[i] = static_cast<BYTE>(i % 3 == 0 ? c.transparent : i * 7 % c.table.size());
        }
        const std::string path = giftest::TempPath("transparent.gif");
        giftest::WriteBytes(path, giftest::GifBuilder()
                                      .Header(width, height, c.table)
                                      .GraphicControl(c.transparent)
                                      .Descriptor(width, height)
                                      .Data(8, giftest::LzwData(pixels, 8))
                                      .Trailer()
                                      .bytes);
        CGifImageImpl image(path.c_str());
        ASSERT_EQ(image.ReadFile(""), 1);
        // The reader must report the file's transparent index as it stands, even one beyond the
        // table.
        ASSERT_EQ(image.transparentIndex, c.transparent);

        Surface surface;
        surface.Resize(width, height);
        std::fill(surface.pixels.begin(), surface.pixels.end(), kBackground);
        DeviceContext context;
        context.surface = &surface;
        CDC dc;
        dc.m_hDC = &context;
        // The picture's own palette is selected into the context before drawing, as the slideshow
        // does.
        dc.SelectPalette(image.imagePalette, TRUE);
        EXPECT_EQ(image.StretchDraw(&dc, 0, 0, -1, -1, 0, 0, -1, -1), 1);

        int wrong = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // The picture's rows count from the bottom and the surface's from the top, so
                // surface row y is picture row height - 1 - y.
                const int row = height - 1 - y;
                BYTE r = 0, g = 0, b = 0;
                ASSERT_EQ(image.GetColor(x, row, &r, &g, &b), 1);
                const int index = image.GetIndex(x, row);
                EXPECT_EQ(index, pixels[y * width + x]);  // put back after the masking
                const bool clear = index == c.transparent;
                // A transparent index must leave the background; any other pixel must show the
                // colour the picture reports for it.
                wrong += surface.Row(y)[x] != (clear ? kBackground : Argb(r, g, b));
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
