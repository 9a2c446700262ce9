// The GIF reader on files built byte by byte: signature and block structure, palettes and
// transparency, interlacing, the LZW code stream (widths, clear codes, bad codes) and damaged
// files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "gif_test_support.h"
#include "imagelib/codecs/gif_image.h"

namespace {

using giftest::GifBuilder;
using giftest::LzwData;
using giftest::LzwOptions;
using giftest::PackCodes;
using giftest::Picture;
using giftest::ReadOurs;
using giftest::Rgb;

// Four entries with neither pure black nor pure white, which is what the transparency cases lean
// on; four entries also match minimum code size 2.
const std::vector<Rgb> kFourColors = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};

// A small picture with every index of the table in use.
std::vector<BYTE> Pixels(int width, int height, int colors) {
    return giftest::NoisyPixels(width, height, colors, 7);
}

// One image, data in the given code size; the global table holds colours entries.
std::vector<BYTE> SimpleGif(int width, int height, const std::vector<BYTE>& pixels,
                            const std::vector<Rgb>& table = kFourColors, int minCodeSize = 2,
                            const LzwOptions& options = {}) {
    // One screen, one image, data and trailer; with the defaults the table has four entries and
    // codes start at 3 bits, so pixel values must stay below 4. The options go straight to the
    // encoder, for example to move or drop clear codes.
    return GifBuilder()
        .Header(width, height, table)
        .Descriptor(width, height)
        .Data(minCodeSize, LzwData(pixels, minCodeSize, options))
        .Trailer()
        .bytes;
}

// Keeps the first count bytes; count must not exceed bytes.size(), since nothing here checks it.
std::vector<BYTE> Prefix(const std::vector<BYTE>& bytes, std::size_t count) {
    return {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count)};
}

// Only a signature starting with "GIF8" is accepted, whatever version digit follows; empty input,
// a bare "GIF" and another format's signature all read 0.
TEST(GifSignature, OnlyGif8StreamsAreRead) {
    struct Case {
        std::vector<BYTE> file;
        int result;
    };
    // A 2 × 2 image with one pixel of each index, so the only thing that varies between cases is
    // the signature.
    const std::vector<BYTE> image = SimpleGif(2, 2, {0, 1, 2, 3});
    std::vector<BYTE> gif87 = image;
    // Byte 4 is the version digit after "GIF8", so this gives an 87a file, which still reads.
    gif87[4] = '7';
    std::vector<BYTE> other = image;
    // Byte 3 is the '8' itself; with '9' the stream no longer starts with "GIF8" and is refused.
    other[3] = '9';
    const Case cases[] = {
        {image, 1}, {gif87, 1},           {other, 0},
        {{}, 0},    {{'G', 'I', 'F'}, 0}, {{'P', 'N', 'G', '8', '9', 'a'}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadOurs(c.file).result, c.result) << c.file.size() << " bytes";
    }
}

// A missing file reads 0 and still keeps its name. A later ReadFile with a path replaces the
// stored name, and an empty name then reads the stored file again.
TEST(GifSignature, MissingFileAndNameHandling) {
    CGifImageImpl image("/nonexistent/none.gif");
    EXPECT_EQ(image.ReadFile(""), 0);
    // The name is stored even though the open failed.
    EXPECT_EQ(image.filename, "/nonexistent/none.gif");

    const std::string path = giftest::TempPath("named.gif");
    giftest::WriteBytes(path, SimpleGif(2, 1, {3, 1}));
    EXPECT_EQ(image.ReadFile(path.c_str()), 1);
    EXPECT_EQ(image.filename, path.c_str());
    EXPECT_EQ(image.ReadFile(""), 1);  // reads filename again
    EXPECT_EQ(image.width, 2);
    std::filesystem::remove(path);
}

// Whatever ends the block structure before an image leaves the image without a block, read 1.
TEST(GifStructure, EndsBeforeTheImageReadAsEmpty) {
    // The reference file that every cut below is taken from. It holds a graphic control extension
    // before a descriptor that carries its own local table.
    const std::vector<BYTE> full = GifBuilder()
                                       .Header(3, 2, kFourColors)
                                       .GraphicControl(1)
                                       .Descriptor(3, 2, false, kFourColors)
                                       .Data(2, LzwData({0, 1, 2, 3, 0, 1}, 2))
                                       .Trailer()
                                       .bytes;
    // 13 is the 6-byte signature plus the 7-byte logical screen descriptor; 12 is four entries of
    // 3 bytes each.
    const std::size_t globalEnd = 13 + 12;
    // A graphic control extension takes 8 bytes: introducer, label, size byte 4, four data bytes
    // and a terminator.
    const std::size_t controlEnd = globalEnd + 8;
    // The image descriptor is 10 bytes, so the local table starts here; a cut at descriptorEnd + 7
    // keeps two whole entries and one byte of the third.
    const std::size_t descriptorEnd = controlEnd + 10;
    struct Case {
        const char* name;
        std::vector<BYTE> file;
    };
    // Each case stops or breaks the structure before any image data. The unknown-block case puts
    // 0x00 where an introducer is expected, so the 0x2C after it is never reached. The 5-byte
    // control extension ends the structure even though a descriptor and data follow it.
    const Case cases[] = {
        {"signature only", Prefix(full, 4)},
        {"short screen descriptor", Prefix(full, 12)},
        {"short global table", Prefix(full, globalEnd - 1)},
        {"short graphic control", Prefix(full, globalEnd + 5)},
        {"short image descriptor", Prefix(full, controlEnd + 5)},
        {"short local table", Prefix(full, descriptorEnd + 7)},
        {"trailer first", GifBuilder().Header(3, 2, kFourColors).Trailer().bytes},
        {"unknown block", GifBuilder().Header(3, 2, kFourColors).Bytes({0x00, 0x2C}).bytes},
        {"graphic control of 5 bytes", GifBuilder()
                                           .Header(3, 2, kFourColors)
                                           .GraphicControl(1, 5)
                                           .Descriptor(3, 2)
                                           .Data(2, LzwData({0, 1, 2, 3, 0, 1}, 2))
                                           .bytes},
    };
    for (const Case& c : cases) {
        const Picture picture = ReadOurs(c.file);
        EXPECT_EQ(picture.result, 1) << c.name;
        // Result 1 with no block is how an image-less file reads, as opposed to 0 for a refused
        // file.
        EXPECT_FALSE(picture.hasBlock) << c.name;
    }
    // The uncut file does decode, so each case above lost its image only to the cut or the bad
    // block.
    EXPECT_EQ(ReadOurs(full).pixels, (std::vector<BYTE>{0, 1, 2, 3, 0, 1}));
}

// A comment extension, an application extension and a plain-text extension with a 12-byte header
// are all stepped over by their sub-blocks. The control extension after them has no transparency
// flag, so none is reported.
TEST(GifStructure, ExtensionsAreSkipped) {
    const std::vector<BYTE> pixels = Pixels(5, 4, 4);
    const std::vector<BYTE> file =
        GifBuilder()
            .Header(5, 4, kFourColors)
            .Extension(0xFE, {{'h', 'i'}})  // comment
            .Extension(0xFF, {{'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'}, {1, 0, 0}})
            .Extension(0x01, {std::vector<BYTE>(12, 0), {'x'}})
            .GraphicControl(-1)
            .Descriptor(5, 4)
            .Data(2, LzwData(pixels, 2))
            .Trailer()
            .bytes;
    const Picture picture = ReadOurs(file);
    EXPECT_EQ(picture.result, 1);
    EXPECT_EQ(picture.transparent, -1);
    EXPECT_EQ(picture.pixels, pixels);
}

TEST(GifStructure, OnlyTheFirstImageIsRead) {
    const std::vector<BYTE> first = Pixels(4, 3, 4);
    // Pixel value 2 throughout, so a read of the second image would show at once.
    const std::vector<BYTE> second(6 * 5, 2);
    const std::vector<BYTE> file = GifBuilder()
                                       .Header(6, 5, kFourColors)
                                       .Descriptor(4, 3)
                                       .Data(2, LzwData(first, 2))
                                       .GraphicControl(3)
                                       .Descriptor(6, 5)
                                       .Data(2, LzwData(second, 2))
                                       .Trailer()
                                       .bytes;
    // The picture takes its size from the first descriptor, not from the 6 × 5 screen. The second
    // image's control extension, with index 3, comes after the first image and is not applied to
    // it.
    const Picture picture = ReadOurs(file);
    EXPECT_EQ(picture.width, 4);
    EXPECT_EQ(picture.height, 3);
    EXPECT_EQ(picture.transparent, -1);
    EXPECT_EQ(picture.palette, kFourColors);
    EXPECT_EQ(picture.pixels, first);
}

TEST(GifPalette, TableAndTransparencyRules) {
    // Entry i is (i, 0, 0): entry 0 is black and entry 255 is (255, 0, 0), so the table has no
    // white.
    std::vector<Rgb> fullNoWhite(256);
    for (int i = 0; i < 256; ++i)
        fullNoWhite[i] = {static_cast<BYTE>(i), 0, 0};
    std::vector<Rgb> fullNoBlackNoWhite = fullNoWhite;
    // Removes the table's only black.
    fullNoBlackNoWhite[0] = {1, 2, 3};
    std::vector<Rgb> fullWhiteAt3 = fullNoWhite;
    // Puts the table's only white at 3, which the last case then makes transparent.
    fullWhiteAt3[3] = {255, 255, 255};

    struct Entry {
        int index;
        Rgb color;
    };
    struct Case {
        const char* name;
        std::vector<Rgb> table;
        int transparent;  // -1: no graphic control extension; -2: one without transparency
        // Four for an opaque four-entry table; any transparency fills the palette to 256 entries.
        std::size_t paletteSize;
        std::vector<Entry> entries;
    };
    const Rgb black = {0, 0, 0};
    const Rgb white = {255, 255, 255};
    // Traced from the expectations: with transparent 2 of 4, entry 2 becomes black and entries 4
    // to 255 white. With 10 of 4 and no black in the table, entry 10 is made black. With black
    // already at 0, entry 10 stays white. With a full table lacking black and transparent 255,
    // entry 255 becomes black and entry 254 white. When the only white is made transparent, entry
    // 255 becomes white.
    const Case cases[] = {
        {"opaque, 4 entries", kFourColors, -1, 4, {{0, {255, 0, 0}}, {3, {255, 255, 0}}}},
        {"transparency bit clear", kFourColors, -2, 4, {{2, {0, 0, 255}}}},
        {"transparent 2 of 4",
         kFourColors,
         2,
         256,
         {{0, {255, 0, 0}},
          {1, {0, 255, 0}},
          {2, black},
          {3, {255, 255, 0}},
          {4, white},
          {255, white}}},
        {"full table without white",
         fullNoWhite,
         7,
         256,
         {{7, black}, {254, {254, 0, 0}}, {255, white}}},
        // Beyond the table the transparent entry is whitened with the rest, which would leave
        // this table without black.
        {"transparent 10 of 4, no black",
         kFourColors,
         10,
         256,
         {{10, black}, {9, white}, {11, white}}},
        {"transparent 10 of 4 with black",
         {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}},
         10,
         256,
         {{0, black}, {10, white}}},
        {"transparent 255, full table with black",
         fullNoWhite,
         255,
         256,
         {{0, black}, {255, white}}},
        {"transparent 255, full table without black",
         fullNoBlackNoWhite,
         255,
         256,
         {{255, black}, {254, white}, {253, {253, 0, 0}}}},
        {"only white is transparent", fullWhiteAt3, 3, 256, {{3, black}, {255, white}}},
    };
    for (const Case& c : cases) {
        GifBuilder builder;
        builder.Header(2, 1, c.table);
        // Value -1 builds no extension at all, and -2 builds one whose transparency flag is clear.
        if (c.transparent != -1)
            builder.GraphicControl(c.transparent == -2 ? -1 : c.transparent);
        // Code size 8 is used whatever the table length. Pixels 0 and 1 are always inside even the
        // four-entry table.
        builder.Descriptor(2, 1).Data(8, LzwData({0, 1}, 8)).Trailer();
        const Picture picture = ReadOurs(builder.bytes);
        EXPECT_EQ(picture.result, 1) << c.name;
        // Colour type 3 is expected whenever a table is present, with or without transparency.
        EXPECT_EQ(picture.colorType, 3) << c.name;
        EXPECT_EQ(picture.transparent, c.transparent >= 0 ? c.transparent : -1) << c.name;
        // ASSERT rather than EXPECT, because the entry checks below index the palette.
        ASSERT_EQ(picture.palette.size(), c.paletteSize) << c.name;
        for (const Entry& e : c.entries)
            EXPECT_EQ(picture.palette[e.index], e.color) << c.name << " entry " << e.index;
        if (c.transparent >= 0) {
            // What transparent drawing relies on.
            EXPECT_NE(std::find(picture.palette.begin(), picture.palette.end(), black),
                      picture.palette.end())
                << c.name;
            EXPECT_NE(std::find(picture.palette.begin(), picture.palette.end(), white),
                      picture.palette.end())
                << c.name;
        }
        // Beyond the spot checks, the whole palette must equal the helper's rule, or the original
        // table when nothing is transparent.
        EXPECT_EQ(picture.palette, c.transparent >= 0
                                       ? giftest::TransparentPalette(c.table, c.transparent)
                                       : c.table)
            << c.name;
    }
}

TEST(GifPalette, LocalTableReplacesGlobalAndNoTableMeansNoPalette) {
    const std::vector<Rgb> local = {{9, 9, 9}, {8, 8, 8}};
    // Index 1 comes from the local table. A read that used the global table would give green
    // instead of (8, 8, 8).
    const Picture withLocal = ReadOurs(GifBuilder()
                                           .Header(2, 1, kFourColors)
                                           .Descriptor(2, 1, false, local)
                                           .Data(2, LzwData({1, 0}, 2))
                                           .Trailer()
                                           .bytes);
    EXPECT_EQ(withLocal.palette, local);

    // No global table, no local table and no trailer. The pixels still decode, and the transparent
    // index is reported even though there is no palette to mark.
    const Picture none = ReadOurs(GifBuilder()
                                      .Header(2, 1)
                                      .GraphicControl(1)
                                      .Descriptor(2, 1)
                                      .Data(2, LzwData({1, 0}, 2))
                                      .bytes);
    EXPECT_EQ(none.result, 1);
    EXPECT_TRUE(none.palette.empty());
    EXPECT_EQ(none.colorType, 0);
    EXPECT_EQ(none.transparent, 1);
    EXPECT_EQ(none.pixels, (std::vector<BYTE>{1, 0}));
}

// Stream line k of an interlaced image lands on row order[k] from the top.
TEST(GifInterlace, RowOrders) {
    struct Case {
        int height;
        std::vector<int> order;
    };
    // Traced for height 5: pass one takes every eighth row from 0 (row 0), pass two every eighth
    // from 4 (row 4), pass three every fourth from 2 (row 2), and pass four the odd rows (1 and
    // 3), giving 0, 4, 2, 1, 3.
    const Case cases[] = {
        {1, {0}},
        {2, {0, 1}},
        {3, {0, 2, 1}},
        {4, {0, 2, 1, 3}},
        {5, {0, 4, 2, 1, 3}},
        {9, {0, 8, 4, 2, 6, 1, 3, 5, 7}},
        {17, {0, 8, 16, 4, 12, 2, 6, 10, 14, 1, 3, 5, 7, 9, 11, 13, 15}},
    };
    const int width = 3;
    for (const Case& c : cases) {
        std::vector<BYTE> stream;
        // Every pixel of a stream line holds that line's number, so the row it lands on tells
        // which line went there.
        for (int line = 0; line < c.height; ++line)
            stream.insert(stream.end(), width, static_cast<BYTE>(line));
        // Code size 5 and 32 entries leave room for line numbers up to 16.
        const std::vector<Rgb> table = giftest::GreyTable(32);
        const Picture picture = ReadOurs(GifBuilder()
                                             .Header(width, c.height, table)
                                             .Descriptor(width, c.height, true)
                                             .Data(5, LzwData(stream, 5))
                                             .Trailer()
                                             .bytes);
        ASSERT_EQ(picture.height, c.height);
        for (int line = 0; line < c.height; ++line) {
            const int row = c.order[line];
            for (int x = 0; x < width; ++x) {
                // The decoded pixels are laid out from the top row down, width bytes per row.
                EXPECT_EQ(picture.pixels[row * width + x], line)
                    << "height " << c.height << " line " << line;
            }
        }
    }
}

// Round trips through code streams that exercise the table: every code size, growth to 12 bits,
// clear codes at odd places, a full table without clear code, no leading clear code.
TEST(GifLzw, CodeStreamsDecodeToTheirPixels) {
    struct Case {
        const char* name;
        int minCodeSize;
        int colors;
        LzwOptions options;
    };
    // Each option changes one thing about the encoder's stream against the default, which has a
    // leading clear code, an end code and no extra clears.
    LzwOptions earlyClears;
    earlyClears.clearAt = 40;
    LzwOptions deferred;
    deferred.deferredClear = true;
    LzwOptions noLeadingClear;
    noLeadingClear.initialClear = false;
    LzwOptions noEnd;
    noEnd.endCode = false;
    LzwOptions wideClears;
    wideClears.clearAt = 1000;
    // The 8-bit cases put 256 literal codes in the table before the first free slot. The deferred
    // cases check that the decoder stops adding entries at 4096 instead of overrunning.
    const Case cases[] = {
        {"2-bit", 2, 4, {}},
        {"2-bit, 2 colours", 2, 2, {}},
        {"3-bit", 3, 8, {}},
        {"5-bit", 5, 32, {}},
        {"8-bit", 8, 256, {}},
        {"clear codes every 40 codes", 2, 4, earlyClears},
        {"clear at 1000", 4, 16, wideClears},
        {"deferred clear, 2-bit", 2, 4, deferred},
        {"deferred clear, 8-bit", 8, 256, deferred},
        {"no leading clear", 3, 8, noLeadingClear},
        {"no end code", 4, 16, noEnd},
    };
    // Odd dimensions, so lines never line up with code or byte boundaries.
    const int width = 97, height = 61;
    for (const Case& c : cases) {
        const std::vector<BYTE> pixels = giftest::NoisyPixels(width, height, c.colors, 3);
        const Picture picture = ReadOurs(SimpleGif(
            width, height, pixels, giftest::GreyTable(c.colors), c.minCodeSize, c.options));
        EXPECT_EQ(picture.result, 1) << c.name;
        EXPECT_EQ(picture.pixels, pixels) << c.name;
    }
}

// Once the table is full the codes stay 12 bits wide and add nothing until a clear code comes.
TEST(GifLzw, DeferredClearKeepsTwelveBitCodes) {
    LzwOptions deferred;
    deferred.deferredClear = true;
    const std::vector<BYTE> pixels = giftest::NoisyPixels(400, 300, 4, 11);
    // Codes as the encoder emits them, before packing, so the clear codes can be counted.
    const std::vector<int> codes = giftest::LzwCodes(pixels, 2, deferred);
    // The stream runs well past a full table with a single leading clear code.
    ASSERT_GT(codes.size(), 4096u + 1000u);
    // Code 4 is the clear code for minimum code size 2 (1 << 2), so exactly one means only the
    // leading clear.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 4), 1);
    EXPECT_EQ(ReadOurs(SimpleGif(400, 300, pixels, kFourColors, 2, deferred)).pixels, pixels);
}

// Hand-made code streams with minimum code size 2: clear 4, end 5, first free code 6.
TEST(GifLzw, BadCodes) {
    struct Case {
        const char* name;
        std::vector<int> codes;
        std::vector<BYTE> pixels;  // the first pixels of a 4 × 2 image; the rest stay 0
    };
    // Traced: in {4, 2, 7, 5}, the 2 outputs [2]. The next free slot is 6, so 7 lies beyond it and
    // decodes as the previous string plus its first byte, [2, 2]. With no previous string, as
    // right after a clear or at the start, an undefined code gives colour 0.
    const Case cases[] = {
        {"undefined code after clear is colour 0", {4, 7, 1, 5}, {0, 1}},
        {"undefined code at the start is colour 0", {6, 3, 5}, {0, 3}},
        {"code equal to the next slot", {4, 1, 6, 5}, {1, 1, 1}},
        {"code beyond the next slot is the previous string and its first byte",
         {4, 2, 7, 5},
         {2, 2, 2}},
        // After an undefined code the string it stood for is the previous one, so the next entry
        // extends that string.
        {"entry after an undefined code", {4, 1, 7, 7, 5}, {1, 1, 1, 1, 1, 1}},
        {"no leading clear code", {1, 1, 6, 5}, {1, 1, 1, 1}},
        {"clear codes in a row", {4, 4, 4, 2, 4, 4, 3, 5}, {2, 3}},
        {"codes after the end code are ignored", {4, 3, 5, 1, 1}, {3}},
        {"end of data before the end code", {4, 3, 2}, {3, 2}},
    };
    for (const Case& c : cases) {
        const Picture picture = ReadOurs(GifBuilder()
                                             .Header(4, 2, kFourColors)
                                             .Descriptor(4, 2)
                                             .Data(2, PackCodes(c.codes, 2))
                                             .Trailer()
                                             .bytes);
        std::vector<BYTE> expected = c.pixels;
        // The test's pixel lists are padded to the full eight so that only decoded pixels need
        // listing.
        expected.resize(8, 0);
        EXPECT_EQ(picture.result, 1) << c.name;
        EXPECT_EQ(picture.pixels, expected) << c.name;
    }
}

// Minimum code sizes outside 2..9 leave the image blank; 9 gives codes above 255, stored as their
// low byte.
TEST(GifLzw, MinimumCodeSizes) {
    // The data is packed for code size 2 (clear 4, pixels 1 2 3, end 5) whatever size the file
    // declares, so a size outside 2..9 must give blank pixels, not garbage.
    for (int size : {0, 1, 10, 11, 12, 255}) {
        std::vector<BYTE> data = PackCodes({1 << 2, 1, 2, 3, (1 << 2) + 1}, 2);
        const Picture picture = ReadOurs(GifBuilder()
                                             .Header(3, 1, kFourColors)
                                             .Descriptor(3, 1)
                                             .Data(size, data)
                                             .Trailer()
                                             .bytes);
        EXPECT_EQ(picture.result, 1) << size;
        // The block and palette are still made; only the pixel decode is skipped.
        EXPECT_TRUE(picture.hasBlock) << size;
        EXPECT_EQ(picture.palette, kFourColors) << size;
        EXPECT_EQ(picture.pixels, (std::vector<BYTE>{0, 0, 0})) << size;
    }
    // With code size 9, clear is 512 and end 513. Literal 300 is stored as its low byte, 300 - 256
    // = 44; 5 stays 5; 511 gives 255.
    const Picture nine = ReadOurs(GifBuilder()
                                      .Header(3, 1, giftest::GreyTable(256))
                                      .Descriptor(3, 1)
                                      .Data(9, PackCodes({512, 300, 5, 511, 513}, 9))
                                      .Trailer()
                                      .bytes);
    EXPECT_EQ(nine.pixels, (std::vector<BYTE>{44, 5, 255}));
}

// A file cut anywhere inside its image data reads as the pixels decoded so far.
TEST(GifDamage, CutOffFilesKeepTheRowsReadSoFar) {
    const int width = 50, height = 40;
    const std::vector<BYTE> pixels = giftest::NoisyPixels(width, height, 16, 5);
    for (bool interlaced : {false, true}) {
        const std::vector<BYTE> full = GifBuilder()
                                           .Header(width, height, giftest::GreyTable(16))
                                           .Descriptor(width, height, interlaced)
                                           .Data(4, LzwData(pixels, 4))
                                           .Trailer()
                                           .bytes;
        // The data carries the lines of pixels one after another, whatever rows they go to.
        const std::vector<BYTE>& stream = pixels;
        // 13 bytes of header and screen, 48 for sixteen grey entries, 10 for the descriptor and 1
        // for the minimum code size put this at the first sub-block's length byte.
        const std::size_t dataStart = 13 + 48 + 10 + 1;
        std::vector<std::size_t> cuts;
        // A step of 23 bytes puts cuts at varied places inside sub-blocks and codes.
        for (std::size_t cut = dataStart; cut < full.size(); cut += 23)
            cuts.push_back(cut);
        // The whole file comes last, so the final prefix must be the full picture.
        cuts.push_back(full.size());
        int previous = 0;
        for (std::size_t cut : cuts) {
            const Picture picture = ReadOurs(Prefix(full, cut));
            ASSERT_EQ(picture.result, 1) << cut;
            ASSERT_EQ(picture.height, height);
            const int prefix = giftest::DecodedPrefix(
                giftest::InStreamOrder(picture.pixels, width, height, interlaced), stream);
            // A longer file never decodes fewer pixels than a shorter one.
            ASSERT_GE(prefix, previous) << "cut at " << cut << (interlaced ? ", interlaced" : "");
            previous = prefix;
        }
        EXPECT_EQ(previous, width * height);
        // Half the data gives a good part of the picture.
        const Picture half = ReadOurs(Prefix(full, dataStart + (full.size() - dataStart) / 2));
        EXPECT_GT(giftest::DecodedPrefix(
                      giftest::InStreamOrder(half.pixels, width, height, interlaced), stream),
                  width * height / 3);
    }
}

// A sub-block of size 0 ends the image data, as the end of the file would.
TEST(GifDamage, EmptySubBlockEndsTheData) {
    const int width = 40, height = 30;
    const std::vector<BYTE> pixels = giftest::NoisyPixels(width, height, 16, 9);
    const std::vector<BYTE> data = LzwData(pixels, 4);
    // Half the code bytes go before the empty sub-block and half after it.
    const std::size_t kept = data.size() / 2;
    const std::vector<BYTE> head(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(kept));
    const std::vector<BYTE> tail(data.begin() + static_cast<std::ptrdiff_t>(kept), data.end());
    GifBuilder split;
    split.Header(width, height, giftest::GreyTable(16))
        .Descriptor(width, height)
        .Data(4, head, 100, false);
    split.Bytes({0x00});  // empty sub-block, then the rest of the data
    // The tail goes in length-prefixed sub-blocks of at most 200 bytes; a 450-byte tail, for
    // example, becomes 200, 200 and 50.
    for (std::size_t at = 0; at < tail.size(); at += 200) {
        const std::size_t n = std::min<std::size_t>(200, tail.size() - at);
        split.Bytes({static_cast<BYTE>(n)});
        split.Bytes({tail.begin() + static_cast<std::ptrdiff_t>(at),
                     tail.begin() + static_cast<std::ptrdiff_t>(at + n)});
    }
    // The data terminator and the trailer follow, so the bytes after the empty sub-block are the
    // only damage.
    split.Bytes({0x00}).Trailer();
    const Picture picture = ReadOurs(split.bytes);

    // The same head with nothing after it gives what the reader makes of the data ending there.
    GifBuilder cut;
    cut.Header(width, height, giftest::GreyTable(16))
        .Descriptor(width, height)
        .Data(4, head, 100, false);
    const Picture expected = ReadOurs(cut.bytes);
    // Equal pixels mean nothing after the empty sub-block was decoded.
    EXPECT_EQ(picture.pixels, expected.pixels);
    const int prefix = giftest::DecodedPrefix(picture.pixels, pixels);
    EXPECT_GT(prefix, 0);
    // The half does decode some pixels but not the whole image, so the equality above is not met
    // trivially.
    EXPECT_LT(prefix, width * height);
}

// Lines beyond the last row are dropped: data for more lines than the image has, and images of
// height 0.
TEST(GifDamage, ExtraLinesAreDropped) {
    const int width = 7;
    for (bool interlaced : {false, true}) {
        for (int height : {0, 1, 3, 8, 9}) {
            // Five lines more than the image holds. At height 0 all the data is surplus.
            const std::vector<BYTE> stream = giftest::NoisyPixels(width, height + 5, 4, 2);
            const Picture picture = ReadOurs(GifBuilder()
                                                 .Header(width, height, kFourColors)
                                                 .Descriptor(width, height, interlaced)
                                                 .Data(2, LzwData(stream, 2))
                                                 .Trailer()
                                                 .bytes);
            EXPECT_EQ(picture.result, 1);
            EXPECT_TRUE(picture.hasBlock);
            EXPECT_EQ(picture.height, height);
            // Compared in stream order, so the interlaced rows are checked against the same first
            // width × height bytes.
            EXPECT_EQ(giftest::InStreamOrder(picture.pixels, width, height, interlaced),
                      Prefix(stream, static_cast<std::size_t>(width) * height));
        }
    }
}

TEST(GifDamage, MissingLinesStayZero) {
    const std::vector<BYTE> pixels = Pixels(6, 5, 4);
    std::vector<BYTE> partial = Prefix(pixels, 6 * 2 + 4);  // two lines and a short third
    // The encoder ends the code stream after the short third line, so the reader runs out of data
    // partway through the picture.
    const Picture picture = ReadOurs(SimpleGif(6, 5, partial));
    std::vector<BYTE> expected = partial;
    // Everything past the decoded pixels is expected to be 0.
    expected.resize(pixels.size(), 0);
    EXPECT_EQ(picture.result, 1);
    EXPECT_EQ(picture.pixels, expected);
}

// With width 0 the block is still made and the pixel data has nowhere to go. The read succeeds and
// keeps the descriptor's height.
TEST(GifSizes, ZeroWidthImage) {
    const Picture picture = ReadOurs(GifBuilder()
                                         .Header(0, 4, kFourColors)
                                         .Descriptor(0, 4)
                                         .Data(2, LzwData({1, 2, 3}, 2))
                                         .Trailer()
                                         .bytes);
    EXPECT_EQ(picture.result, 1);
    EXPECT_TRUE(picture.hasBlock);
    EXPECT_EQ(picture.width, 0);
    EXPECT_EQ(picture.height, 4);
}

// Lines longer than 32,767 pixels decode like any other.
TEST(GifSizes, WideImages) {
    // Widths on both sides of the largest signed 16-bit value, up to 65535, the most a 16-bit
    // width field holds.
    for (int width : {32767, 32768, 40000, 65535}) {
        const std::vector<BYTE> pixels = giftest::NoisyPixels(width, 3, 4, 13);
        const Picture picture = ReadOurs(SimpleGif(width, 3, pixels));
        EXPECT_EQ(picture.result, 1) << width;
        EXPECT_EQ(picture.width, width);
        EXPECT_EQ(picture.pixels, pixels) << width;
    }
}

// A picture whose block cannot be made (beyond the size bound) is refused before any row.
TEST(GifSizes, RefusedBlockReadsNothing) {
    // Width and height at the 16-bit maximum. The read fails outright: no block, and no palette
    // either, though the file has a global table.
    const Picture picture = ReadOurs(GifBuilder()
                                         .Header(65535, 65535, kFourColors)
                                         .Descriptor(65535, 65535)
                                         .Data(2, LzwData({1, 2, 3, 0}, 2))
                                         .Trailer()
                                         .bytes);
    EXPECT_EQ(picture.result, 0);
    EXPECT_FALSE(picture.hasBlock);
    EXPECT_TRUE(picture.palette.empty());
}

}  // namespace
