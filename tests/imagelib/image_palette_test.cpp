/*
 * Tests CImagePalette and the palette side of CImageImpl. The cases cover building a palette from
 * separate red, green and blue arrays, reading entries and nearest matches, and attaching a
 * palette to an image. They also cover copying a palette into and out of a header block's colour
 * table. Tests that set an image's palette also read the image's table right after the header as
 * 16-bit indices. A spy installs a recording message-box handler to catch the warning given when a
 * palette is replaced. The table tests build headers in global memory with TableBlock and release
 * them with FreeDib.
 */
#include "imagelib/image_palette.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imagelib/image_impl.h"
#include "platform/base/global_memory.h"
#include "platform/base/message_box.h"
#include "platform/gdi/gdi_objects.h"

namespace {

// After SetPalette or AttachPalette, the table holds index i at position i.
const WORD* IndexTable(const CImageImpl& image) {
    return reinterpret_cast<const WORD*>(image.lpbi + 1);
}

struct Rgb {
    BYTE r, g, b;
    bool operator==(const Rgb&) const = default;
};

// Fails the test when GetEntry reports 0, and returns black in that case.
Rgb Entry(const CImagePalette& palette, int index) {
    Rgb c{};
    EXPECT_EQ(palette.GetEntry(index, &c.r, &c.g, &c.b), 1) << index;
    return c;
}

// Records message boxes for the life of the object.
class MessageBoxSpy {
public:
    // SetMessageBoxHandler returns the handler it displaces, which is kept here; the new handler
    // records each text and answers IDOK.
    MessageBoxSpy()
        : previous_(SetMessageBoxHandler([this](const char* text, const char*, UINT) {
              texts.emplace_back(text);
              return IDOK;
          })) {}
    // Puts the displaced handler back so that later tests see the usual message boxes.
    ~MessageBoxSpy() { SetMessageBoxHandler(std::move(previous_)); }
    std::vector<std::string> texts;

private:
    MessageBoxHandler previous_;
};

}  // namespace

TEST(CImagePalette, CreateFromArraysOnceAndEntriesWithinRange) {
    const BYTE red[] = {1, 2, 3}, green[] = {4, 5, 6}, blue[] = {7, 8, 9};
    CImagePalette palette;
    // An empty palette has no nearest index (CLR_INVALID) and no entries.
    EXPECT_EQ(palette.NearestIndex(0, 0, 0), CLR_INVALID);
    BYTE r, g, b;
    EXPECT_EQ(palette.GetEntry(0, &r, &g, &b), 0);
    ASSERT_EQ(palette.CreateFromArrays(3, red, green, blue), 1);
    HGDIOBJ first = palette.m_hObject;
    // A second build on the same palette returns 0 and keeps the first handle.
    EXPECT_EQ(palette.CreateFromArrays(3, red, green, blue), 0);
    EXPECT_EQ(palette.m_hObject, first);
    EXPECT_EQ(Entry(palette, 2), (Rgb{3, 6, 9}));
    // (2, 5, 8) is exactly entry 1, built from red[1], green[1] and blue[1].
    EXPECT_EQ(palette.NearestIndex(2, 5, 8), 1u);
    // Valid indices run from 0 to count - 1.
    for (int bad : {-1, 3, 256})
        EXPECT_EQ(palette.GetEntry(bad, &r, &g, &b), 0) << bad;
}

TEST(CImagePalette, ThePlatformRefusingThePaletteStillCountsAsDone) {
    const BYTE zeros[300] = {};
    CImagePalette tooMany;
    // With 300 entries the call still returns 1 but the handle stays null, so callers must check
    // m_hObject rather than the return value.
    EXPECT_EQ(tooMany.CreateFromArrays(300, zeros, zeros, zeros), 1);
    EXPECT_EQ(tooMany.m_hObject, nullptr);
    CImagePalette negative;
    // A negative count returns 0.
    EXPECT_EQ(negative.CreateFromArrays(-1, zeros, zeros, zeros), 0);
}

TEST(ImagePalette, SetPaletteWithAGreyRampAndNullArrays) {
    CImageImpl image;
    image.Create(4, 4, 8, -1);
    BYTE ramp[256];
    for (int i = 0; i < 256; ++i)
        ramp[i] = static_cast<BYTE>(i);
    // A single array with null green and blue gives grey entries, r = g = b = ramp[i].
    EXPECT_EQ(image.SetPalette(256, ramp, nullptr, nullptr), 1);
    EXPECT_EQ(image.colorType, COLOR_TYPE_PALETTE);
    ASSERT_NE(image.imagePalette, nullptr);
    EXPECT_EQ(image.imagePalette->GetEntryCount(), 256);
    for (int i = 0; i < 256; i += 51) {
        EXPECT_EQ(Entry(*image.imagePalette, i), (Rgb{ramp[i], ramp[i], ramp[i]}));
    }
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(IndexTable(image)[i], i);
}

TEST(ImagePalette, SetPaletteTakesGreenForAMissingBlue) {
    CImageImpl image;
    image.Create(4, 4, 4, -1);
    BYTE red[16], green[16];
    for (int i = 0; i < 16; ++i) {
        red[i] = static_cast<BYTE>(i);
        green[i] = static_cast<BYTE>(100 + i);
    }
    // A missing blue array takes green's values, so entry 3 becomes (3, 103, 103).
    EXPECT_EQ(image.SetPalette(16, red, green, nullptr), 1);
    EXPECT_EQ(Entry(*image.imagePalette, 3), (Rgb{3, 103, 103}));
}

TEST(ImagePalette, SetPaletteRGBSplitsTriplesAndWarnsWhenReplacing) {
    MessageBoxSpy spy;
    CImageImpl image;
    image.Create(2, 2, 1, -1);
    const BYTE rgb[] = {255, 0, 0, 0, 0, 255};
    // The flat array is split into triples in red, green, blue order.
    EXPECT_EQ(image.SetPaletteRGB(2, rgb), 1);
    EXPECT_TRUE(spy.texts.empty());
    EXPECT_EQ(Entry(*image.imagePalette, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(Entry(*image.imagePalette, 1), (Rgb{0, 0, 255}));
    EXPECT_EQ(image.colorType, COLOR_TYPE_PALETTE);

    // Replacing an existing palette still succeeds, but it shows exactly one warning with this
    // text.
    EXPECT_EQ(image.SetPaletteRGB(2, rgb), 1);
    ASSERT_EQ(spy.texts.size(), 1u);
    EXPECT_EQ(spy.texts[0], "CImageImpl::imagePalette already exists!");

    std::vector<BYTE> tooMany(3 * 257);
    CImagePalette* before = image.imagePalette;
    // 257 entries are refused with 0. The palette pointer is unchanged and no second warning
    // appears, so the count check comes before the replacement warning.
    EXPECT_EQ(image.SetPaletteRGB(257, tooMany.data()), 0);
    EXPECT_EQ(image.imagePalette, before);
    EXPECT_EQ(spy.texts.size(), 1u);
}

TEST(ImagePalette, AttachPalette) {
    CImageImpl image;
    image.Create(2, 2, 8, -1);
    // Null attaches nothing and keeps the gray type.
    EXPECT_EQ(image.AttachPalette(nullptr), 0);
    EXPECT_EQ(image.imagePalette, nullptr);
    EXPECT_EQ(image.colorType, COLOR_TYPE_GRAY);

    auto* palette = new CImagePalette;
    const BYTE c[] = {9, 8};
    palette->CreateFromArrays(2, c, c, c);
    // Attaching sets the palette type and writes the index table, so position 1 holds 1.
    EXPECT_EQ(image.AttachPalette(palette), 1);
    EXPECT_EQ(image.imagePalette, palette);
    EXPECT_EQ(image.colorType, COLOR_TYPE_PALETTE);
    EXPECT_EQ(IndexTable(image)[1], 1);
    EXPECT_EQ(image.AttachPalette(palette), 1);  // the same palette again is kept, not deleted
    EXPECT_EQ(Entry(*image.imagePalette, 1), (Rgb{8, 8, 8}));
}

TEST(ImagePalette, OperationsWithoutABlockMakeThePaletteButReportZero) {
    CImageImpl image;
    const BYTE c[] = {0, 255};
    // Without a block, the palette is still built and the type set, but the call reports 0.
    EXPECT_EQ(image.SetPalette(2, c, nullptr, nullptr), 0);
    EXPECT_NE(image.imagePalette, nullptr);
    EXPECT_EQ(image.colorType, COLOR_TYPE_PALETTE);
}

TEST(ImagePalette, SetGrayPaletteRamps) {
    CImageImpl image;
    image.Create(2, 2, 8, -1);
    // With 256 levels entry 200 is 200. With 4 levels the step is 256 / 4 = 64, so entry 3 is 192.
    EXPECT_EQ(image.SetGrayPalette(256), 1);
    EXPECT_EQ(Entry(*image.imagePalette, 200), (Rgb{200, 200, 200}));
    EXPECT_EQ(image.SetGrayPalette(4), 1);
    EXPECT_EQ(image.imagePalette->GetEntryCount(), 4);
    EXPECT_EQ(Entry(*image.imagePalette, 3), (Rgb{192, 192, 192}));
}

TEST(ImagePalette, ColorOperationsOnPaletteImages) {
    CImageImpl image;
    image.Create(3, 1, 8, -1);
    const BYTE rgb[] = {0, 0, 0, 255, 255, 255, 250, 0, 0};
    image.SetPaletteRGB(3, rgb);
    // On a palette image SetColor stores the index of the nearest entry: (240, 10, 10) is closest
    // to entry 2 (250, 0, 0). GetColor then returns the entry's colour, not the requested one.
    EXPECT_EQ(image.SetColor(0, 0, 240, 10, 10), 1);
    EXPECT_EQ(image.GetIndex(0, 0), 2);
    Rgb c{};
    EXPECT_EQ(image.GetColor(0, 0, &c.r, &c.g, &c.b), 1);
    EXPECT_EQ(c, (Rgb{250, 0, 0}));
    image.SetIndex(1, 0, 7);  // beyond the palette's three entries
    // Index 7 has no entry, so GetColor fails.
    EXPECT_EQ(image.GetColor(1, 0, &c.r, &c.g, &c.b), 0);

    // The palette bit without a palette object.
    CImageImpl bare;
    bare.Create(1, 1, 8, COLOR_TYPE_PALETTE);
    // The palette type without a palette object makes SetColor refuse.
    EXPECT_EQ(bare.SetColor(0, 0, 1, 2, 3), 0);

    // A 24-bit picture with an (optional) palette keeps its colours in the pixels.
    CImageImpl deep;
    deep.Create(1, 1, 24, -1);
    deep.SetPaletteRGB(3, rgb);
    // At 24 bits the colour goes into the pixel bytes and the palette is not used.
    EXPECT_EQ(deep.SetColor(0, 0, 1, 2, 3), 1);
    EXPECT_EQ(deep.GetColor(0, 0, &c.r, &c.g, &c.b), 1);
    EXPECT_EQ(c, (Rgb{1, 2, 3}));
}

// ---- Colour tables ----

namespace {

// A global block with a 40-byte header and a table of entries RGBQUADs.
BITMAPINFOHEADER* TableBlock(int bitCount, DWORD clrUsed, DWORD entries, DWORD compression) {
    // GHND asks for zero-initialised movable memory, so the fields not set here and the whole
    // table start at zero.
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(BITMAPINFOHEADER) + 4 * entries);
    auto* lpbi = static_cast<BITMAPINFOHEADER*>(GlobalLock(memory));
    lpbi->biSize = 40;
    lpbi->biWidth = 1;
    lpbi->biHeight = 1;
    lpbi->biPlanes = 1;
    lpbi->biBitCount = static_cast<WORD>(bitCount);
    lpbi->biCompression = compression;
    lpbi->biClrUsed = clrUsed;
    return lpbi;
}

RGBQUAD* Quads(BITMAPINFOHEADER* lpbi) {
    return reinterpret_cast<RGBQUAD*>(lpbi + 1);
}

}  // namespace

TEST(ColorTable, FillWritesIndicesOrColorsOnlyWhereATableExists) {
    const BYTE red[] = {10, 11, 12}, green[] = {20, 21, 22}, blue[] = {30, 31, 32};
    CImagePalette palette;
    palette.CreateFromArrays(3, red, green, blue);

    // 24-bit without a table: nothing is written in either mode.
    BITMAPINFOHEADER* deep = TableBlock(24, 0, 1, BI_RGB);
    // The reserved byte 4 acts as a marker: if it survives, nothing was written.
    Quads(deep)[0] = RGBQUAD{1, 2, 3, 4};
    for (int mode : {0, 1}) {
        // Both modes return 1 even though a 24-bit block has no table to fill.
        EXPECT_EQ(FillDibColorTable(deep, palette, mode), 1);
        EXPECT_EQ(Quads(deep)[0].rgbReserved, 4);
    }
    FreeDib(deep);

    // Three masks of a BI_BITFIELDS block are not a table.
    BITMAPINFOHEADER* masks = TableBlock(16, 3, 3, BI_BITFIELDS);
    // With BI_BITFIELDS and biClrUsed 3, the three DWORDs after the header are masks. The 0xE0 in
    // the second mask must survive.
    Quads(masks)[1] = RGBQUAD{0xE0, 0x07, 0, 0};
    EXPECT_EQ(FillDibColorTable(masks, palette, 1), 1);
    EXPECT_EQ(Quads(masks)[1].rgbBlue, 0xE0);
    FreeDib(masks);

    // biClrUsed 0 at 4 bits means 16 entries; entries beyond the palette's become black.
    BITMAPINFOHEADER* four = TableBlock(4, 0, 16, BI_RGB);
    for (int i = 0; i < 16; ++i)
        Quads(four)[i] = RGBQUAD{7, 7, 7, 7};
    EXPECT_EQ(FillDibColorTable(four, palette, 0), 1);
    EXPECT_EQ(Quads(four)[0].rgbRed, 10);
    EXPECT_EQ(Quads(four)[0].rgbGreen, 20);
    EXPECT_EQ(Quads(four)[0].rgbBlue, 30);
    // Entries written from the palette get reserved byte 0.
    EXPECT_EQ(Quads(four)[0].rgbReserved, 0);
    EXPECT_EQ(Quads(four)[15].rgbRed | Quads(four)[15].rgbReserved, 0);
    // Mode 1 writes 16 WORD indices, 32 bytes in all, which covers the first 8 quads only.
    EXPECT_EQ(FillDibColorTable(four, palette, 1), 1);
    const auto* words = reinterpret_cast<const WORD*>(Quads(four));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(words[i], i);
    EXPECT_EQ(Quads(four)[8].rgbBlue, 0);  // the bytes behind the 16 words keep their value
    FreeDib(four);

    // A null block returns 0.
    EXPECT_EQ(FillDibColorTable(nullptr, palette, 1), 0);
}

TEST(ColorTable, ColorFormWritesAtMost256EntriesAndFallsBackToTheDefaultPalette) {
    BITMAPINFOHEADER* big = TableBlock(8, 300, 300, BI_RGB);
    for (int i = 0; i < 300; ++i)
        Quads(big)[i] = RGBQUAD{1, 1, 1, 1};
    // A null palette falls back to the default palette, and at most 256 entries are written even
    // though biClrUsed says 300.
    EXPECT_EQ(FillDibColorTable(big, nullptr, 0), 1);
    EXPECT_EQ(Quads(big)[19].rgbRed, 255);  // white, the default palette's last entry
    // Entry 255 was written (reserved now 0), while entry 256 still holds the planted 1.
    EXPECT_EQ(Quads(big)[255].rgbReserved, 0);
    EXPECT_EQ(Quads(big)[256].rgbReserved, 1);
    FreeDib(big);
}

TEST(ColorTable, CreateDibPaletteFromTheTable) {
    for (int bitCount : {24, 32}) {
        BITMAPINFOHEADER* deep = TableBlock(bitCount, 0, 0, BI_RGB);
        // 24 and 32 bits have no table, so no palette is made.
        EXPECT_EQ(CreateDibPalette(deep, 0), nullptr) << bitCount;
        FreeDib(deep);
    }
    BITMAPINFOHEADER* eight = TableBlock(8, 0, 256, BI_RGB);
    for (int i = 0; i < 256; ++i)
        Quads(eight)[i] = RGBQUAD{BYTE(i), BYTE(255 - i), BYTE(i / 2), 0};
    // The second argument becomes every entry's peFlags. RGBQUAD's order is blue, green, red, so
    // quad 200 is {200, 55, 100}, which gives peRed 100, peGreen 55 and peBlue 200.
    HPALETTE palette = CreateDibPalette(eight, 2);
    ASSERT_NE(palette, nullptr);
    PALETTEENTRY entries[256];
    // biClrUsed 0 at 8 bits means a table of 256 entries.
    ASSERT_EQ(GetPaletteEntries(palette, 0, 256, entries), 256u);
    EXPECT_EQ(entries[200].peRed, 100);
    EXPECT_EQ(entries[200].peGreen, 55);
    EXPECT_EQ(entries[200].peBlue, 200);
    EXPECT_EQ(entries[200].peFlags, 2);
    DeleteObject(palette);
    FreeDib(eight);

    // A null block gives no palette.
    EXPECT_EQ(CreateDibPalette(nullptr, 0), nullptr);
}
