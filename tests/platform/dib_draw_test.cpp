/*
 * Checks the bitmap drawing calls StretchDIBits, SetDIBitsToDevice and StretchDIBitsMasked by
 * drawing small letter pictures onto in-memory surfaces and reading them back as letter grids.
 * Each case builds a bitmap with MakeDib or MakeRawDib, wraps a surface and a MemoryDC in a
 * Drawing, draws, and compares Read() of the surface with a grid built by Expect(), where '.'
 * marks untouched background. Formats, row orders, colour-table kinds, raster operations and
 * geometry cases are crossed in nested loops, and SCOPED_TRACE names each combination so a failure
 * points at it. Later tests pass damaged headers, run-length codes, colour tables, arguments and
 * extreme coordinates, and check that the calls return 0 or draw only what the data allows.
 */
#include "platform/gdi/dib_draw.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "platform/gdi/dc.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_objects.h"
#include "support/dib_fixture.h"
#include "support/guarded_bytes.h"

using namespace dibtest;

namespace {

// Every depth and compression the drawing code accepts, including bit-field masks of unequal
// widths (10-10-10) and with blue above red, so the field extraction cannot assume one layout.
// Uncompressed and RLE entries of the same depth appear separately because they take different
// decoding paths.
const Format kFormats[] = {
    {"1-bit", 1, BI_RGB, {}},
    {"2-bit", 2, BI_RGB, {}},
    {"4-bit", 4, BI_RGB, {}},
    {"8-bit", 8, BI_RGB, {}},
    {"RLE4", 4, BI_RLE4, {}},
    {"RLE8", 8, BI_RLE8, {}},
    {"16-bit 5-5-5", 16, BI_RGB, {}},
    {"16-bit fields 5-6-5", 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}},
    {"16-bit fields 4-4-4", 16, BI_BITFIELDS, {0x0F00, 0x00F0, 0x000F}},
    {"24-bit", 24, BI_RGB, {}},
    {"32-bit", 32, BI_RGB, {}},
    {"32-bit fields 8-8-8", 32, BI_BITFIELDS, {0xFF0000, 0x00FF00, 0x0000FF}},
    {"32-bit fields 10-10-10", 32, BI_BITFIELDS, {0x3FF00000, 0x000FFC00, 0x000003FF}},
    {"32-bit fields blue high", 32, BI_BITFIELDS, {0x000000FF, 0x0000FF00, 0x00FF0000}},
};

// RLE bitmaps are bottom-up only; the loops use this to skip the top-down pass for them.
bool IsRle(const Format& f) {
    return f.compression == BI_RLE8 || f.compression == BI_RLE4;
}
// A 16-bit bitmap counts here even under BI_RGB, because its pixels are also split into colour
// fields; such formats get the six-letter picture.
bool IsMasked(const Format& f) {
    return f.depth == 16 || f.compression == BI_BITFIELDS;
}

// A picture that uses as many colours as the format holds, with runs and single pixels, wide
// enough for the row loops that take several pixels at a time.
Picture PictureFor(const Format& f) {
    // The number of distinct letters follows the format: two for 1-bit, four for 2-bit, six for
    // masked formats and twelve otherwise. Every row is 13 pixels long.
    if (f.depth == 1)
        return {"ABBABAABBBABA", "BBBAAABABBBAB", "ABAABBBBBAAAB"};
    if (f.depth == 2)
        return {"ABCDAABBCCDDA", "DDDCBABCDDDCB", "CBAADDCCBBAAD"};
    if (IsMasked(f))
        return {"ABCDEFFEDCBAA", "FFFABCDEEEFAB", "EEDDCBAFFFEDC"};
    return {"ABCDEFGHIJKLA", "FFFGHLLLKJIAB", "LLKJIHGFEDCBA"};
}

// The expected surface: `fill` everywhere, `shown` placed at (x, y); '.' in `shown` keeps `fill`.
Picture Expect(int width, int height, int x, int y, const Picture& shown, char fill = '.') {
    // Rows are copied from `fill`; `shown` must fit inside width x height at (x, y), since
    // indexing is not checked, so callers pass only the part left visible after clipping.
    Picture out(height, std::string(width, fill));
    for (std::size_t r = 0; r < shown.size(); ++r) {
        for (std::size_t c = 0; c < shown[r].size(); ++c) {
            // '.' lets a shown picture leave holes, as in the geometry cases whose source reaches
            // outside the bitmap.
            if (shown[r][c] != '.')
                out[y + r][x + c] = shown[r][c];
        }
    }
    return out;
}

// The bounds of a picture's pixels other than '.'; all zero when there are none.
RECT Bounds(const Picture& picture) {
    // Starts inverted so that the first marked pixel sets all four edges.
    RECT r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int y = 0; y < static_cast<int>(picture.size()); ++y) {
        for (int x = 0; x < static_cast<int>(picture[y].size()); ++x) {
            if (picture[y][x] != '.')
                r = RECT{std::min<LONG>(r.left, x), std::min<LONG>(r.top, y),
                         std::max<LONG>(r.right, x + 1), std::max<LONG>(r.bottom, y + 1)};
        }
    }
    // With no marked pixel, left stays INT_MAX and right INT_MIN, so the empty result is chosen.
    // For {"..A", ".B."} the result is left 1, top 0, right 3, bottom 2.
    return r.left < r.right ? r : RECT{0, 0, 0, 0};
}

// Owns one surface and the device context drawing onto it; tests read `surface` after drawing
// through `dc`.
struct Drawing {
    // Declared before `dc` so it is built first: members are initialized in declaration order, and
    // `dc` takes this surface's address.
    Surface surface;
    MemoryDC dc;
    explicit Drawing(int w, int h, std::uint32_t color = kBackground)
        : surface(MakeSurface(w, h, color)), dc(&surface) {}
};

// Anything other than Table::Rgb is treated as palette words.
UINT ColorUse(Table t) {
    return t == Table::Rgb ? DIB_RGB_COLORS : DIB_PAL_COLORS;
}

// Selects PaletteForWords() into a device context for as long as it lives.
struct WordPalette {
    CPalette palette;
    WordPalette() { palette.Attach(PaletteForWords()); }
};

// Only formats of 8 bits or less have indexed colour tables, so only they are also tried with
// palette words; deeper formats get the RGB pass alone.
std::vector<Table> TablesFor(const Format& f) {
    if (f.depth <= 8)
        return {Table::Rgb, Table::PaletteWords};
    return {Table::Rgb};
}

}  // namespace

// Every depth, compression, row order and colour-table use draws the same picture 1:1, through
// both calls.
TEST(DibDraw, EveryFormatDrawsItsPicture) {
    // Each format is drawn bottom-up and top-down, and with each table kind it supports.
    for (const Format& format : kFormats) {
        for (bool topDown : {false, true}) {
            // RLE is refused when top-down (see RefusedHeadersDrawNothing), so that combination is
            // skipped.
            if (topDown && IsRle(format))
                continue;
            for (Table table : TablesFor(format)) {
                SCOPED_TRACE(std::string(format.name) + (topDown ? " top-down" : " bottom-up") +
                             (table == Table::Rgb ? " RGB table" : " palette words"));
                const Picture picture = PictureFor(format);
                const Dib dib = MakeDib(picture, format, topDown, table);
                // The 13 x 3 picture sits at (1, 1) on a 15 x 5 surface, leaving a one-pixel
                // border that shows any write outside the destination.
                const Picture expected = Expect(15, 5, 1, 1, picture);
                // One palette serves the three drawings below; declared first, it is destroyed
                // after them. With an RGB table the selected palette should not matter.
                WordPalette words;

                Drawing stretched(15, 5);
                stretched.dc.SelectPalette(&words.palette, FALSE);
                // A successful StretchDIBits returns the number of source scan lines, here 3.
                EXPECT_EQ(StretchDIBits(stretched.dc.m_hDC, 1, 1, 13, 3, 0, 0, 13, 3,
                                        dib.bits.data(), dib.Info(), ColorUse(table), SRCCOPY),
                          3);
                EXPECT_EQ(Read(stretched.surface), expected);

                Drawing set(15, 5);
                set.dc.SelectPalette(&words.palette, FALSE);
                EXPECT_EQ(SetDIBitsToDevice(set.dc.m_hDC, 1, 1, 13, 3, 0, 0, 0, 3, dib.bits.data(),
                                            dib.Info(), ColorUse(table)),
                          3);
                EXPECT_EQ(Read(set.surface), expected);

                // Mirrored, each pixel is looked up on its own rather than along the row.
                Picture mirrored = picture;
                for (auto& row : mirrored)
                    row.assign(row.rbegin(), row.rend());
                Drawing flipped(15, 5);
                flipped.dc.SelectPalette(&words.palette, FALSE);
                // Starting at x 14 with width -13 covers columns 14 down to 2 in reverse, which is
                // the same span as 1 to 13 mirrored.
                StretchDIBits(flipped.dc.m_hDC, 14, 1, -13, 3, 0, 0, 13, 3, dib.bits.data(),
                              dib.Info(), ColorUse(table), SRCCOPY);
                EXPECT_EQ(Read(flipped.surface), Expect(15, 5, 1, 1, mirrored));
            }
        }
    }
}

namespace {

// One StretchDIBits call and the part of the surface it should change. The expected pictures agree
// with sampling each destination pixel's centre: column i takes source column
// (2i+1)·srcWidth/(2·destWidth), rounded down. Halving four columns to two gives columns 1 and 3
// (BD); four to three gives 0, 2 and 3 (ACD); one row out of three gives row 1 (EFGH).
struct GeometryCase {
    const char* name;
    int xDest, yDest, destWidth, destHeight, xSrc, ySrc, srcWidth, srcHeight;
    // Where `shown` is placed on the surface; for clipped cases only the visible part is listed.
    int shownX, shownY;
    Picture shown;
    // Needed when the source rectangle is measured in memory rows: in a bottom-up bitmap ySrc 0 is
    // the bottom row, in a top-down one the top row.
    Picture shownTopDown;  // when the row order matters; empty: as `shown`
};

// The 4 x 3 picture ABCD / EFGH / IJKL (top row first) on a 10 x 8 surface.
const GeometryCase kGeometry[] = {
    {"one to one", 1, 1, 4, 3, 0, 0, 4, 3, 1, 1, {"ABCD", "EFGH", "IJKL"}, {}},
    {"doubled",
     0,
     0,
     8,
     6,
     0,
     0,
     4,
     3,
     0,
     0,
     {"AABBCCDD", "AABBCCDD", "EEFFGGHH", "EEFFGGHH", "IIJJKKLL", "IIJJKKLL"},
     {}},
    {"halved width", 0, 0, 2, 3, 0, 0, 4, 3, 0, 0, {"BD", "FH", "JL"}, {}},
    {"one row of three", 0, 0, 4, 1, 0, 0, 4, 3, 0, 0, {"EFGH"}, {}},
    {"four columns to six", 0, 0, 6, 3, 0, 0, 4, 3, 0, 0, {"ABBCDD", "EFFGHH", "IJJKLL"}, {}},
    {"four columns to three", 0, 0, 3, 3, 0, 0, 4, 3, 0, 0, {"ACD", "EGH", "IKL"}, {}},
    {"to one pixel", 5, 5, 1, 1, 0, 0, 4, 3, 5, 5, {"G"}, {}},
    {"mirrored by a negative destination width",
     4,
     0,
     -4,
     3,
     0,
     0,
     4,
     3,
     0,
     0,
     {"DCBA", "HGFE", "LKJI"},
     {}},
    {"mirrored by a negative source width",
     0,
     0,
     4,
     3,
     4,
     0,
     -4,
     3,
     0,
     0,
     {"DCBA", "HGFE", "LKJI"},
     {}},
    {"both widths negative", 4, 0, -4, 3, 4, 0, -4, 3, 0, 0, {"ABCD", "EFGH", "IJKL"}, {}},
    {"flipped by a negative destination height",
     0,
     3,
     4,
     -3,
     0,
     0,
     4,
     3,
     0,
     0,
     {"IJKL", "EFGH", "ABCD"},
     {}},
    {"flipped by a negative source height",
     0,
     0,
     4,
     3,
     0,
     3,
     4,
     -3,
     0,
     0,
     {"IJKL", "EFGH", "ABCD"},
     {}},
    {"mirrored while doubled",
     8,
     0,
     -8,
     3,
     0,
     0,
     4,
     3,
     0,
     0,
     {"DDCCBBAA", "HHGGFFEE", "LLKKJJII"},
     {}},
    {"shrunk and flipped", 2, 2, 2, -2, 0, 0, 4, 3, 2, 0, {"JL", "BD"}, {}},
    {"source rows counted from the first row in memory",
     0,
     0,
     2,
     2,
     1,
     0,
     2,
     2,
     0,
     0,
     {"FG", "JK"},
     {"BC", "FG"}},
    {"source reaching left of the bitmap",
     0,
     0,
     4,
     3,
     -1,
     0,
     4,
     3,
     0,
     0,
     {".ABC", ".EFG", ".IJK"},
     {}},
    {"source reaching past the last row",
     0,
     0,
     4,
     3,
     0,
     1,
     4,
     3,
     0,
     0,
     {"....", "ABCD", "EFGH"},
     {"EFGH", "IJKL", "...."}},
    {"clipped at the top left", -2, -1, 4, 3, 0, 0, 4, 3, 0, 0, {"GH", "KL"}, {}},
    {"clipped at the bottom right", 8, 6, 4, 3, 0, 0, 4, 3, 8, 6, {"AB", "EF"}, {}},
    {"stretched past the bottom",
     0,
     0,
     4,
     9,
     0,
     0,
     4,
     3,
     0,
     0,
     {"ABCD", "ABCD", "ABCD", "EFGH", "EFGH", "EFGH", "IJKL", "IJKL"},
     {}},
    {"off the right edge", 10, 0, 4, 3, 0, 0, 4, 3, 0, 0, {}, {}},
    {"off the left edge", -4, 0, 4, 3, 0, 0, 4, 3, 0, 0, {}, {}},
    {"off the top edge", 0, -3, 4, 3, 0, 0, 4, 3, 0, 0, {}, {}},
    {"off the bottom edge", 0, 8, 4, 3, 0, 0, 4, 3, 0, 0, {}, {}},
    {"source entirely outside", 0, 0, 4, 3, 4, 0, 4, 3, 0, 0, {}, {}},
};

// Indexed, run-length and deep formats, enough to reach each decoding path with the geometry cases
// without running all of kFormats.
const Format kGeometryFormats[] = {
    {"4-bit", 4, BI_RGB, {}}, {"8-bit", 8, BI_RGB, {}},   {"RLE4", 4, BI_RLE4, {}},
    {"RLE8", 8, BI_RLE8, {}}, {"24-bit", 24, BI_RGB, {}}, {"32-bit", 32, BI_RGB, {}},
};

// Pairs a raster operation with a background on which its result equals the source's own colours.
struct RopCase {
    DWORD rop;
    std::uint32_t background;
    // Read() shows white as 'w' and black as 'k'.
    char fill;  // how Read() shows the background
};

// SRCAND onto white and SRCPAINT onto black leave the source's colours, so one table of
// expected pictures serves the three operations; the background shows what was left alone.
const RopCase kRops[] = {
    {SRCCOPY, kBackground, '.'}, {SRCAND, 0xFFFFFF, 'w'}, {SRCPAINT, 0x000000, 'k'}};

}  // namespace

// Every geometry case is drawn in every geometry format, row order, table kind and raster
// operation, checking the pixels, the returned line count and the changed rectangle the surface
// reports.
TEST(DibDraw, StretchesMirrorsAndClips) {
    const Picture picture = {"ABCD", "EFGH", "IJKL"};
    for (const Format& format : kGeometryFormats) {
        for (bool topDown : {false, true}) {
            if (topDown && IsRle(format))
                continue;
            for (Table table : TablesFor(format)) {
                const Dib dib = MakeDib(picture, format, topDown, table);
                for (const RopCase& rop : kRops) {
                    for (const GeometryCase& c : kGeometry) {
                        SCOPED_TRACE(std::string(c.name) + ", " + format.name +
                                     (topDown ? " top-down" : " bottom-up") +
                                     (table == Table::Rgb ? "" : " palette words") + ", rop " +
                                     std::to_string(rop.rop));
                        Drawing d(10, 8, rop.background);
                        // Clears the changed rectangle left by creating and filling the surface,
                        // so the next call reports only this draw.
                        d.surface.TakeChanged();
                        WordPalette words;
                        d.dc.SelectPalette(&words.palette, FALSE);
                        const int drawn =
                            StretchDIBits(d.dc.m_hDC, c.xDest, c.yDest, c.destWidth, c.destHeight,
                                          c.xSrc, c.ySrc, c.srcWidth, c.srcHeight, dib.bits.data(),
                                          dib.Info(), ColorUse(table), rop.rop);
                        // The count is the source height even when clipping leaves nothing drawn,
                        // as in the "off the edge" cases.
                        EXPECT_EQ(drawn, std::abs(c.srcHeight));
                        // Top-down bitmaps use their own expectation only where a case gives one;
                        // an empty `shownTopDown` means the row order does not change the result.
                        const Picture& shown =
                            topDown && !c.shownTopDown.empty() ? c.shownTopDown : c.shown;
                        EXPECT_EQ(Read(d.surface),
                                  Expect(10, 8, c.shownX, c.shownY, shown, rop.fill));
                        // The changed part is what was drawn, for the display to show.
                        const RECT changed = d.surface.TakeChanged();
                        // Built without the raster operation's fill, so Bounds() sees only drawn
                        // pixels; an empty draw must report the all-zero rectangle.
                        const RECT drawnPart = Bounds(Expect(10, 8, c.shownX, c.shownY, shown));
                        EXPECT_EQ(changed.left, drawnPart.left);
                        EXPECT_EQ(changed.top, drawnPart.top);
                        EXPECT_EQ(changed.right, drawnPart.right);
                        EXPECT_EQ(changed.bottom, drawnPart.bottom);
                    }
                }
            }
        }
    }
}

// Rows that need no padding leave nothing after a row's last pixel, so a span that reaches the
// right edge of the last row in memory ends the block: the pixel fetchers, which load several
// pixels at a time, must not read a byte further. The bits end at a guard page, which faults in
// any build; every span length from the right edge is drawn 1:1, mirrored and as a band.
TEST(DibDraw, SpansEndingTheBlockReadNoFurther) {
    // At every depth from 1 to 32 bits, 32 pixels fill a whole number of 4-byte words, so rows
    // have no padding.
    constexpr int kWidth = 32;  // a multiple of 4 bytes for every depth
    for (const Format& format : kFormats) {
        if (IsRle(format))
            continue;
        // As many letters as PictureFor uses for the format, so every colour the format holds is
        // exercised.
        const std::string letters = format.depth == 1   ? "AB"
                                    : format.depth == 2 ? "ABCD"
                                    : IsMasked(format)  ? "ABCDEF"
                                                        : "ABCDEFGHIJKL";
        Picture picture(2, std::string(kWidth, ' '));
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < kWidth; ++x)
                picture[y][x] = letters[(x * 5 + y * 3) % letters.size()];
        }
        for (bool topDown : {false, true}) {
            const Dib dib = MakeDib(picture, format, topDown);
            // The guard depends on the block ending exactly where the pixels end.
            ASSERT_EQ(dib.bits.size() % 4, 0u);
            // Copies the bits so that their last byte is followed directly by the guard page.
            const GuardedBytes bits(dib.bits);
            // Stops this format if the guarded copy could not be made, rather than drawing from a
            // null pointer.
            ASSERT_NE(bits.data(), nullptr);
            for (int first = 0; first < kWidth; ++first) {
                SCOPED_TRACE(std::string(format.name) + (topDown ? " top-down" : " bottom-up") +
                             ", columns from " + std::to_string(first));
                // Columns first to 31 inclusive; the span always ends at the right edge, so in the
                // last row in memory it ends the block.
                const int n = kWidth - first;
                Picture shown = picture, mirrored = picture;
                for (int y = 0; y < 2; ++y) {
                    shown[y] = picture[y].substr(first);
                    mirrored[y].assign(shown[y].rbegin(), shown[y].rend());
                }
                Drawing stretched(kWidth, 2);
                // Drawn 1:1 from column `first`, so the fetchers read up to the final byte.
                StretchDIBits(stretched.dc.m_hDC, 0, 0, n, 2, first, 0, n, 2, bits.data(),
                              dib.Info(), DIB_RGB_COLORS, SRCCOPY);
                EXPECT_EQ(Read(stretched.surface), Expect(kWidth, 2, 0, 0, shown));

                Drawing flipped(kWidth, 2);
                // Mirrored drawing fetches pixel by pixel, a different path that must also stop at
                // the final byte.
                StretchDIBits(flipped.dc.m_hDC, n, 0, -n, 2, first, 0, n, 2, bits.data(),
                              dib.Info(), DIB_RGB_COLORS, SRCCOPY);
                EXPECT_EQ(Read(flipped.surface), Expect(kWidth, 2, 0, 0, mirrored));

                Drawing band(kWidth, 2);
                SetDIBitsToDevice(band.dc.m_hDC, 0, 0, n, 2, first, 0, 0, 2, bits.data(),
                                  dib.Info(), DIB_RGB_COLORS);
                EXPECT_EQ(Read(band.surface), Expect(kWidth, 2, 0, 0, shown));
            }
        }
    }
}

TEST(DibDraw, RasterOperationsCombineWithTheDestination) {
    // Letter H is stored as 0x9ABCDE, as the comment states.
    const Dib dib = MakeDib({"H"}, {"24-bit", 24, BI_RGB, {}}, false);  // 0x9ABCDE
    const struct {
        DWORD rop;
        std::uint32_t expected;
    } cases[] = {{SRCCOPY, 0xFF9ABCDE}, {SRCAND, 0xFF1A3CC2}, {SRCPAINT, 0xFFDABCDF}};
    // The expected values follow bytewise from the 0x9ABCDE source and the 0x5A3CC3 destination:
    // AND gives 9A&5A = 1A, BC&3C = 3C, DE&C3 = C2; OR gives DA, BC, DF. The stored pixel's top
    // byte is expected to be 0xFF in every case.
    for (const auto& c : cases) {
        Drawing d(1, 1, 0x5A3CC3);
        EXPECT_EQ(StretchDIBits(d.dc.m_hDC, 0, 0, 1, 1, 0, 0, 1, 1, dib.bits.data(), dib.Info(),
                                DIB_RGB_COLORS, c.rop),
                  1);
        // The surface's raw pixel is compared, not Read()'s letter, so every bit of the
        // combination is checked.
        EXPECT_EQ(d.surface.pixels[0], c.expected) << std::hex << c.rop;
    }
}

// The two-pass transparency of the image library: a mask (white where transparent) drawn with
// SRCAND, then the picture with its transparent pixels black drawn with SRCPAINT, leaves the
// background under the transparent pixels and the picture elsewhere, also when stretched.
TEST(DibDraw, MaskAndPaintLeaveTransparentPixelsAlone) {
    // Index 0 black and index 1 white stand in for the picture's own black and white entries.
    std::vector<std::uint32_t> colors = {0x000000, 0xFFFFFF, LetterColor('A'), LetterColor('B')};
    // 3 x 2 bitmaps at 8 bits: each row holds 3 index bytes and 1 padding byte for the 4-byte row
    // alignment.
    auto make = [&](std::vector<std::uint8_t> rows) {
        return MakeRawDib(3, 2, 8, BI_RGB, colors, std::move(rows));
    };
    // Picture (top row first): A T B / T B A, T transparent. Rows bottom-up, stride 4.
    const Dib mask = make({1, 0, 0, 0, /**/ 0, 1, 0, 0});
    // The picture is black (index 0) where transparent, so SRCPAINT leaves the background there
    // and ORs A or B into the blacked-out pixels.
    const Dib painted = make({0, 3, 2, 0, /**/ 2, 0, 3, 0});
    // A 6 x 2 surface in colour G doubles each source column, checking that both passes sample the
    // same columns.
    Drawing d(6, 2, LetterColor('G'));
    // The mask must be drawn before the painted picture; reversed, the OR would act on the
    // unmasked background.
    for (const auto& [dib, rop] : {std::pair{&mask, SRCAND}, std::pair{&painted, SRCPAINT}}) {
        EXPECT_EQ(StretchDIBits(d.dc.m_hDC, 0, 0, 6, 2, 0, 0, 3, 2, dib->bits.data(), dib->Info(),
                                DIB_RGB_COLORS, rop),
                  2);
    }
    // Each source pixel becomes two: the top row A T B gives AA GG BB, the bottom row T B A gives
    // GG BB AA.
    EXPECT_EQ(Read(d.surface), (Picture{"AAGGBB", "GGBBAA"}));
}

// SetDIBitsToDevice measures its source corner from the bitmap's lower left and may be handed only
// a band of scan lines; it returns the number of lines it was given.
TEST(DibDraw, SetDIBitsToDeviceTakesASourceCornerAndABandOfScanLines) {
    const Picture picture = {"ABCD", "EFGH", "IJKL"};
    const Dib dib = MakeDib(picture, {"8-bit", 8, BI_RGB, {}}, false);
    {
        // With ySrc 1 the 2 x 2 source covers rows 1 and 2 counted from the bottom (EFGH and ABCD)
        // and columns 2 and 3, shown top row first as CD over GH.
        SCOPED_TRACE("ySrc names the lower-left corner of a bottom-up source");
        Drawing d(6, 4);
        // Returns 3, the line count passed, not the 2 rows drawn.
        EXPECT_EQ(SetDIBitsToDevice(d.dc.m_hDC, 1, 1, 2, 2, 2, 1, 0, 3, dib.bits.data(), dib.Info(),
                                    DIB_RGB_COLORS),
                  3);
        EXPECT_EQ(Read(d.surface), Expect(6, 4, 1, 1, {"CD", "GH"}));
    }
    {
        SCOPED_TRACE("bits holding only scan line 1 draw only that line, in its place");
        // An exactly sized block with one row: reading any other row would be caught.
        const std::vector<std::uint8_t> band(dib.bits.begin() + 4, dib.bits.begin() + 8);
        Drawing d(6, 4);
        EXPECT_EQ(SetDIBitsToDevice(d.dc.m_hDC, 0, 0, 4, 3, 0, 0, 1, 1, band.data(), dib.Info(),
                                    DIB_RGB_COLORS),
                  1);
        EXPECT_EQ(Read(d.surface), Expect(6, 4, 0, 1, {"EFGH"}));
    }
    {
        SCOPED_TRACE("a band past the last row draws nothing");
        Drawing d(6, 4);
        EXPECT_EQ(SetDIBitsToDevice(d.dc.m_hDC, 0, 0, 4, 3, 0, 0, 3, 1, dib.bits.data(), dib.Info(),
                                    DIB_RGB_COLORS),
                  0);
        EXPECT_EQ(Read(d.surface), Expect(6, 4, 0, 0, {}));
    }
    {
        // A size of 0xFFFFFFFF is far beyond both the surface and the bitmap.
        SCOPED_TRACE("a size larger than any surface is clipped");
        Drawing d(6, 4);
        // Still returns the 3 lines passed, though nothing lands on the surface.
        EXPECT_EQ(SetDIBitsToDevice(d.dc.m_hDC, 0, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 0, 3,
                                    dib.bits.data(), dib.Info(), DIB_RGB_COLORS),
                  3);
        // The source rectangle starts at the bottom-left; its upper part lies above the bitmap.
        Picture all(4, std::string(6, '.'));
        EXPECT_EQ(Read(d.surface), all);
    }
}

// With DIB_PAL_COLORS the table holds 16-bit indices into the palette selected in the device
// context, not colours.
TEST(DibDraw, PaletteWordsGoThroughTheSelectedPalette) {
    // Table words 13, 16, 20 and 0xFFFF; pixels 0 to 3.
    Dib dib = MakeRawDib(4, 1, 8, BI_RGB, {}, {0, 1, 2, 3});
    // Four table words are written by hand after the 40-byte header.
    dib.Header().biClrUsed = 4;
    dib.header.resize(40 + 8);
    const WORD words[4] = {13, 16, 20, 0xFFFF};
    std::memcpy(dib.header.data() + 40, words, sizeof(words));
    // Releases spare capacity so the header block ends right after the four words.
    dib.header.shrink_to_fit();
    {
        // Words past the end of the palette in use become black ('k').
        SCOPED_TRACE("no palette selected: the default palette's 20 colours");
        Drawing d(4, 1);
        StretchDIBits(d.dc.m_hDC, 0, 0, 4, 1, 0, 0, 4, 1, dib.bits.data(), dib.Info(),
                      DIB_PAL_COLORS, SRCCOPY);
        // Words 13 and 16 fall within the default palette's 20 entries; 20 and 0xFFFF do not.
        EXPECT_EQ(Read(d.surface), (Picture{"ACkk"}));  // red, blue, then no such entry
    }
    {
        SCOPED_TRACE("the palette selected at drawing time");
        Drawing d(4, 1);
        CPalette palette;
        palette.Attach(PaletteForWords());  // 16 entries: word 13 is 'C', 16 none
        // Selected here with TRUE, while the other tests pass FALSE.
        d.dc.SelectPalette(&palette, TRUE);
        StretchDIBits(d.dc.m_hDC, 0, 0, 4, 1, 0, 0, 4, 1, dib.bits.data(), dib.Info(),
                      DIB_PAL_COLORS, SRCCOPY);
        // Only word 13 is inside the 16 entries; 16, 20 and 0xFFFF are past them and draw black.
        EXPECT_EQ(Read(d.surface), (Picture{"Ckkk"}));
    }
}

// Colour-table indices are checked against biClrUsed, and biClrUsed is capped by what the depth
// can index.
TEST(DibDraw, ColorTableBounds) {
    {
        SCOPED_TRACE("an index past biClrUsed is black");
        // Two table entries and three pixels with indices 1, 2 and 255; the fourth byte pads the
        // row. Index 1 is B, the others are past the table.
        const Dib dib =
            MakeRawDib(3, 1, 8, BI_RGB, {LetterColor('A'), LetterColor('B')}, {1, 2, 255, 0});
        Drawing d(3, 1);
        StretchDIBits(d.dc.m_hDC, 0, 0, 3, 1, 0, 0, 3, 1, dib.bits.data(), dib.Info(),
                      DIB_RGB_COLORS, SRCCOPY);
        EXPECT_EQ(Read(d.surface), (Picture{"Bkk"}));
    }
    {
        SCOPED_TRACE("biClrUsed above 256 reads 256 entries");
        std::vector<std::uint32_t> colors(256, LetterColor('C'));
        colors[255] = LetterColor('D');
        Dib dib = MakeRawDib(2, 1, 8, BI_RGB, colors, {255, 7, 0, 0});
        // Capped at 256 for 8 bits, so index 255 still reads entry 255 (D) and index 7 reads C.
        dib.Header().biClrUsed = 100000;
        Drawing d(2, 1);
        StretchDIBits(d.dc.m_hDC, 0, 0, 2, 1, 0, 0, 2, 1, dib.bits.data(), dib.Info(),
                      DIB_RGB_COLORS, SRCCOPY);
        EXPECT_EQ(Read(d.surface), (Picture{"DC"}));
    }
    {
        SCOPED_TRACE("biClrUsed above 16 on a 4-bit bitmap reads 16 entries");
        std::vector<std::uint32_t> colors(16, LetterColor('E'));
        // Byte 0xF0 holds pixels 15 and 0, both E; biClrUsed 300 is capped at 16 so index 15 is in
        // range.
        Dib dib = MakeRawDib(2, 1, 4, BI_RGB, colors, {0xF0, 0, 0, 0});
        dib.Header().biClrUsed = 300;
        Drawing d(2, 1);
        StretchDIBits(d.dc.m_hDC, 0, 0, 2, 1, 0, 0, 2, 1, dib.bits.data(), dib.Info(),
                      DIB_RGB_COLORS, SRCCOPY);
        EXPECT_EQ(Read(d.surface), (Picture{"EE"}));
    }
}

namespace {

// Draws the whole RLE bitmap 1:1 at the origin of a fresh surface and returns what Read() shows.
Picture DrawRle(const Dib& dib, int surfaceWidth, int surfaceHeight) {
    Drawing d(surfaceWidth, surfaceHeight);
    const auto& h = dib.Info()->bmiHeader;
    StretchDIBits(d.dc.m_hDC, 0, 0, h.biWidth, h.biHeight, 0, 0, h.biWidth, h.biHeight,
                  dib.bits.data(), dib.Info(), DIB_RGB_COLORS, SRCCOPY);
    return Read(d.surface);
}

// Indices 0 to 3 are A to D in the RLE tests.
const std::vector<std::uint32_t> kRleColors = {LetterColor('A'), LetterColor('B'),
                                                LetterColor('C'), LetterColor('D')};

}  // namespace

// Each case decodes a short run-length stream into a 4 x 3 bitmap with kRleColors. Skipped or
// never-reached pixels keep the background '.', and cases with damaged streams check that decoding
// stops at the damage and keeps what was already drawn.
TEST(DibDraw, RleCodesOfEveryKind) {
    const struct {
        const char* name;
        int depth;
        std::vector<std::uint8_t> codes;
        Picture expected;  // 4 x 3 on a 4 x 3 surface
    } cases[] = {
        {"RLE8 skipped pixels stay as they were",
         8,
         {2, 1, 0, 2, 1, 1, 1, 2, 0, 0, 1, 3, 0, 1},
         {"D...", "...C", "BB.."}},
        {"RLE8 end of line early leaves the rest", 8, {1, 0, 0, 0, 4, 1}, {"....", "BBBB", "A..."}},
        {"RLE8 literal run, padded to a word",
         8,
         {0, 3, 0, 1, 2, 0, 1, 3, 0, 0, 0, 1},
         {"....", "....", "ABCD"}},
        {"RLE4 encoded run alternates two indices", 4, {4, 0x12, 0, 1}, {"....", "....", "BCBC"}},
        {"RLE4 literal run, padded to a word",
         4,
         {0, 3, 0x32, 0x10, 1, 0x00, 0, 0, 0, 4, 0x01, 0x23, 0, 1},
         {"....", "ABCD", "DCBA"}},
        {"a run past the row end is cut", 8, {200, 2, 0, 0, 0, 1}, {"....", "....", "CCCC"}},
        {"codes after the last row are ignored",
         8,
         {4, 0, 0, 0, 4, 1, 0, 0, 4, 2, 0, 0, 4, 3, 0, 0, 4, 3},
         {"CCCC", "BBBB", "AAAA"}},
        {"a delta past the last row ends the picture",
         8,
         {2, 1, 0, 2, 0, 9, 4, 0},
         {"....", "....", "BB.."}},
        {"a literal run cut by the end of the data draws what is there",
         8,
         {0, 200, 3, 2},
         {"....", "....", "DC.."}},
        {"a code cut by the end of the data", 8, {2, 3, 0}, {"....", "....", "DD.."}},
        {"a delta cut by the end of the data", 8, {1, 1, 0, 2, 1}, {"....", "....", "B..."}},
        {"no end of bitmap", 8, {4, 2}, {"....", "....", "CCCC"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The depth decides between RLE8 and RLE4; every case is drawn uncompressed-size free,
        // straight from its codes.
        const Dib dib =
            MakeRawDib(4, 3, c.depth, c.depth == 8 ? BI_RLE8 : BI_RLE4, kRleColors, c.codes);
        EXPECT_EQ(DrawRle(dib, 4, 3), c.expected);
    }
}

// biSizeImage bounds how many code bytes are decoded, even when the buffer holds more.
TEST(DibDraw, RleReadsNoFurtherThanBiSizeImage) {
    // The block goes on, but biSizeImage says the codes end after the first run.
    Dib dib = MakeRawDib(4, 1, 8, BI_RLE8, kRleColors, {2, 1, 2, 2, 0, 1});
    // Two bytes hold only the first run: two pixels of B.
    dib.Header().biSizeImage = 2;
    EXPECT_EQ(DrawRle(dib, 4, 1), (Picture{"BB.."}));
    dib.Header().biSizeImage = 0;
    // A size of 0 leaves no codes, so nothing is drawn.
    EXPECT_EQ(DrawRle(dib, 4, 1), (Picture{"...."}));
}

// Only the destination is allocated, so a huge width and height still draw the few pixels the
// codes set.
TEST(DibDraw, HugeRleBitmapDrawsItsFewCodes) {
    // Sizes that no block could hold uncompressed: only the destination is ever allocated.
    Dib dib = MakeRawDib(INT_MAX, INT_MAX, 8, BI_RLE8, kRleColors, {3, 2, 0, 0, 2, 1, 0, 1});
    Drawing d(4, 2);
    // Returns 2, the source height requested.
    EXPECT_EQ(StretchDIBits(d.dc.m_hDC, 0, 0, 4, 2, 0, 0, 4, 2, dib.bits.data(), dib.Info(),
                            DIB_RGB_COLORS, SRCCOPY),
              2);
    EXPECT_EQ(Read(d.surface), (Picture{"BB..", "CCC."}));
    // Shrinking the whole of it to the surface samples columns far away from the codes.
    Drawing whole(4, 2);
    // The returned count is the full source height, INT_MAX.
    EXPECT_EQ(StretchDIBits(whole.dc.m_hDC, 0, 0, 4, 2, 0, 0, INT_MAX, INT_MAX, dib.bits.data(),
                            dib.Info(), DIB_RGB_COLORS, SRCCOPY),
              INT_MAX);
    // The sampled rows and columns land far from the first two rows and few columns the codes set,
    // so every pixel shows background.
    EXPECT_EQ(Read(whole.surface), (Picture{"....", "...."}));
}

// Each case damages one header field of a valid 8-bit bitmap; both calls must return 0 and leave
// the surface untouched.
TEST(DibDraw, RefusedHeadersDrawNothing) {
    const Dib good = MakeDib({"ABCD", "EFGH"}, {"8-bit", 8, BI_RGB, {}}, false);
    const struct {
        const char* name;
        void (*spoil)(BITMAPINFOHEADER&);
    } cases[] = {
        {"width 0", [](BITMAPINFOHEADER& h) { h.biWidth = 0; }},
        {"negative width", [](BITMAPINFOHEADER& h) { h.biWidth = -4; }},
        {"height 0", [](BITMAPINFOHEADER& h) { h.biHeight = 0; }},
        {"height INT_MIN", [](BITMAPINFOHEADER& h) { h.biHeight = INT_MIN; }},
        {"depth 3", [](BITMAPINFOHEADER& h) { h.biBitCount = 3; }},
        {"depth 0", [](BITMAPINFOHEADER& h) { h.biBitCount = 0; }},
        {"depth 64", [](BITMAPINFOHEADER& h) { h.biBitCount = 64; }},
        {"unknown compression", [](BITMAPINFOHEADER& h) { h.biCompression = 7; }},
        {"bit fields at depth 8", [](BITMAPINFOHEADER& h) { h.biCompression = BI_BITFIELDS; }},
        {"RLE4 at depth 8", [](BITMAPINFOHEADER& h) { h.biCompression = BI_RLE4; }},
        {"top-down RLE8",
         [](BITMAPINFOHEADER& h) {
             h.biCompression = BI_RLE8;
             h.biHeight = -2;
         }},
        {"core header size", [](BITMAPINFOHEADER& h) { h.biSize = 12; }},
        {"header size past every layout", [](BITMAPINFOHEADER& h) { h.biSize = 4000; }},
        {"more pixel bytes than memory holds",
         [](BITMAPINFOHEADER& h) {
             // 2^30 by 2^30 pixels at one byte each is 2^60 bytes of pixel data.
             h.biWidth = 0x40000000;
             h.biHeight = 0x40000000;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy of the good bitmap each time, so only one field is damaged per case.
        Dib dib = good;
        c.spoil(dib.Header());
        Drawing d(4, 2);
        EXPECT_EQ(StretchDIBits(d.dc.m_hDC, 0, 0, 4, 2, 0, 0, 4, 2, dib.bits.data(), dib.Info(),
                                DIB_RGB_COLORS, SRCCOPY),
                  0);
        // All scan lines, as the image library passes them.
        const UINT scanLines = static_cast<UINT>(dib.Header().biHeight);
        EXPECT_EQ(SetDIBitsToDevice(d.dc.m_hDC, 0, 0, 4, 2, 0, 0, 0, scanLines, dib.bits.data(),
                                    dib.Info(), DIB_RGB_COLORS),
                  0);
        // Both calls drew onto the same surface, so this checks both at once.
        EXPECT_EQ(Read(d.surface), Expect(4, 2, 0, 0, {}));
    }
}

// Null handles, null bits or info, an unknown colour use, an unsupported raster operation and zero
// widths or heights are each refused with 0.
TEST(DibDraw, RefusedCallsDrawNothing) {
    const Dib dib = MakeDib({"ABCD", "EFGH"}, {"8-bit", 8, BI_RGB, {}}, false);
    Drawing d(4, 2);
    HDC hdc = d.dc.m_hDC;
    const void* bits = dib.bits.data();
    const BITMAPINFO* info = dib.Info();
    EXPECT_EQ(StretchDIBits(nullptr, 0, 0, 4, 2, 0, 0, 4, 2, bits, info, DIB_RGB_COLORS, SRCCOPY),
              0);
    EXPECT_EQ(StretchDIBits(hdc, 0, 0, 4, 2, 0, 0, 4, 2, nullptr, info, DIB_RGB_COLORS, SRCCOPY),
              0);
    EXPECT_EQ(StretchDIBits(hdc, 0, 0, 4, 2, 0, 0, 4, 2, bits, nullptr, DIB_RGB_COLORS, SRCCOPY),
              0);
    // 2 is neither DIB_RGB_COLORS nor DIB_PAL_COLORS.
    EXPECT_EQ(StretchDIBits(hdc, 0, 0, 4, 2, 0, 0, 4, 2, bits, info, 2, SRCCOPY), 0);
    EXPECT_EQ(StretchDIBits(hdc, 0, 0, 4, 2, 0, 0, 4, 2, bits, info, DIB_RGB_COLORS, 0x00330008),
              0);  // NOTSRCCOPY is not drawn
    // Zero destination width, then zero source height.
    EXPECT_EQ(StretchDIBits(hdc, 0, 0, 0, 2, 0, 0, 4, 2, bits, info, DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(StretchDIBits(hdc, 0, 0, 4, 2, 0, 0, 4, 0, bits, info, DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(SetDIBitsToDevice(nullptr, 0, 0, 4, 2, 0, 0, 0, 2, bits, info, DIB_RGB_COLORS), 0);
    // None of the refused calls above changed the surface.
    EXPECT_EQ(Read(d.surface), Expect(4, 2, 0, 0, {}));

    // A device context with no surface behind it also returns 0.
    MemoryDC noSurface(nullptr);
    EXPECT_EQ(
        StretchDIBits(noSurface.m_hDC, 0, 0, 4, 2, 0, 0, 4, 2, bits, info, DIB_RGB_COLORS, SRCCOPY),
        0);
}

// The one-pass masked draw takes only uncompressed indexed bitmaps and both index tables.
TEST(DibDraw, MaskedDrawRefusesWhatItCannotMask) {
    // Identity index tables, so only what the call refuses is tested, not how the indices are
    // combined.
    BYTE identity[256];
    for (int i = 0; i < 256; ++i)
        identity[i] = static_cast<BYTE>(i);
    const Dib indexed = MakeDib({"AB", "CD"}, {"8-bit", 8, BI_RGB, {}}, false);
    const Dib deep = MakeDib({"AB", "CD"}, {"24-bit", 24, BI_RGB, {}}, false);
    const Dib rle = MakeDib({"AB", "CD"}, {"RLE8", 8, BI_RLE8, {}}, false);
    const struct {
        const char* name;
        const Dib* dib;
        const BYTE* andIndex;
        int expected;
    } cases[] = {
        {"indexed", &indexed, identity, 2},
        {"24 bits", &deep, identity, 0},
        {"run-length codes", &rle, identity, 0},
        {"no AND table", &indexed, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d(2, 2);
        // A successful masked draw returns the source height, 2.
        EXPECT_EQ(StretchDIBitsMasked(d.dc.m_hDC, 0, 0, 2, 2, 0, 0, 2, 2, c.dib->bits.data(),
                                      c.dib->Info(), DIB_RGB_COLORS, c.andIndex, identity),
                  c.expected);
        // The surface is checked only when the call refuses; a refused call must leave it
        // untouched.
        if (c.expected == 0) {
            EXPECT_EQ(Read(d.surface), Expect(2, 2, 0, 0, {}));
        }
    }
}

// Each case reaches the extremes of int in the destination or source rectangle; drawing must
// finish, and every pixel must read as background or a picture letter.
TEST(DibDraw, ExtremeCoordinatesStayWithinTheSurface) {
    const Dib dib = MakeDib({"ABCD", "EFGH"}, {"8-bit", 8, BI_RGB, {}}, false);
    const struct {
        int xDest, yDest, destWidth, destHeight, xSrc, ySrc, srcWidth, srcHeight;
    } cases[] = {
        {0, 0, INT_MAX, INT_MAX, 0, 0, 4, 2},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX, 0, 0, 4, 2},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MIN, INT_MIN, INT_MAX, INT_MAX},
        {3, 1, INT_MIN, INT_MIN, 0, 0, 4, 2},
        {0, 0, 4, 2, INT_MAX, INT_MAX, INT_MIN, INT_MIN},
        {0, 0, 4, 2, 0, 0, INT_MIN, INT_MIN},
        {-1, -1, 6, 4, INT_MIN, 0, INT_MAX, 2},
    };
    for (const auto& c : cases) {
        Drawing d(4, 2);
        StretchDIBits(d.dc.m_hDC, c.xDest, c.yDest, c.destWidth, c.destHeight, c.xSrc, c.ySrc,
                      c.srcWidth, c.srcHeight, dib.bits.data(), dib.Info(), DIB_RGB_COLORS,
                      SRCCOPY);
        for (const std::string& row : Read(d.surface)) {
            // Any character other than '.' and A to H means a pixel got a colour that neither the
            // background nor the picture holds.
            EXPECT_EQ(row.find_first_not_of(".ABCDEFGH"), std::string::npos) << row;
        }
    }
    // The first case stretches the picture across far more than the surface: its top-left
    // corner shows pixel A.
    Drawing d(4, 2);
    // A 4 x 2 source stretched over INT_MAX pixels: the first few destination columns and rows all
    // sample source column 0 and the top row.
    StretchDIBits(d.dc.m_hDC, 0, 0, INT_MAX, INT_MAX, 0, 0, 4, 2, dib.bits.data(), dib.Info(),
                  DIB_RGB_COLORS, SRCCOPY);
    // The top-left corner of a bottom-up bitmap is its last row in memory, which holds A.
    EXPECT_EQ(Read(d.surface), (Picture{"AAAA", "AAAA"}));
}
