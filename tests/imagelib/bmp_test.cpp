/*
 * Builds BMP bytes with the fixture helpers, writes them through a temporary file, and checks what
 * CBmpImageImpl::ReadFile leaves in the in-memory block: header fields, pixel offset, palette and
 * pixel access, and that refused files leave no block. The writing tests save pictures and check
 * the offsets and sizes in the file, that a round trip keeps pixels and palette, and that
 * compressed or masked blocks come back byte for byte. Lower-level pieces are tested directly too:
 * WriteChunked against a recording stdio stream, and DibColorTableSize.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "imagelib/codecs/bmp_file.h"
#include "imagelib/codecs/bmp_image.h"
#include "platform/base/global_memory.h"
#include "support/bmp_fixture.h"

namespace {

using Pixels = std::vector<std::uint8_t>;

const WORD* IndexTable(const CImageImpl& image) {
    // Right behind the 40-byte header the block holds 2-byte indices 0, 1, 2 … instead of colours;
    // the colours themselves live in imagePalette.
    return reinterpret_cast<const WORD*>(image.lpbi + 1);
}

struct Rgb {
    BYTE r, g, b;
    bool operator==(const Rgb&) const = default;
};

Rgb ColorAt(CImageImpl& image, int x, int y) {
    Rgb c{};
    // GetColor must answer 1; on failure the coordinates are logged and zeros returned.
    EXPECT_EQ(image.GetColor(x, y, &c.r, &c.g, &c.b), 1) << x << "," << y;
    return c;
}

// Reads bytes through a file, as the program does.
int ReadBytes(CBmpImageImpl& image, const std::vector<std::uint8_t>& bytes) {
    // WriteTemp puts the bytes in a file whose path is handed to ReadFile, so the file code path
    // is what gets tested.
    return image.ReadFile(WriteTemp("bmp_test.bmp", bytes).c_str());
}

}  // namespace

TEST(BmpRead, EightBitsWithDefaultCountReadsTheTableAndTheRowsFromTheOffset) {
    InfoHeader h;  // 4 × 2, 8 bits, biClrUsed 0
    Pixels rows = {1, 2, 3, 4, 250, 251, 252, 253};
    CBmpImageImpl image("");
    // The offset leaves 16 spare bytes between table and rows, so the reader must seek to
    // bfOffBits and not assume the rows follow the table.
    ASSERT_EQ(ReadBytes(image, MakeBmp(h, Quads(256), rows, 14 + 40 + 1024 + 16)), 1);
    EXPECT_EQ(image.width, 4);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.depth, 8);
    EXPECT_EQ(image.effWidth, 4);
    EXPECT_EQ(image.colorType, COLOR_TYPE_PALETTE);
    // A count of 0 at 8 bits is filled in as the full 256.
    EXPECT_EQ(image.lpbi->biClrUsed, 256u);
    // 4 bytes per row × 2 rows.
    EXPECT_EQ(image.lpbi->biSizeImage, 8u);
    // In memory the rows begin after the header and 1024 bytes of table room, whatever gap the
    // file had.
    EXPECT_EQ(image.bits - reinterpret_cast<BYTE*>(image.lpbi), 40 + 1024);
    ASSERT_NE(image.imagePalette, nullptr);
    EXPECT_EQ(image.imagePalette->GetEntryCount(), 256);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(IndexTable(image)[i], i);
    // y 0 is the first row in the file, which holds 1, 2, 3, 4.
    EXPECT_EQ(image.GetIndex(0, 0), 1);
    EXPECT_EQ(image.GetIndex(3, 1), 253);
    EXPECT_EQ(ColorAt(image, 1, 1), (Rgb{251, 4, 125}));
}

TEST(BmpRead, WithoutFileHeaderThePixelsFollowTheTable) {
    InfoHeader h;
    h.bitCount = 1;
    h.width = 3;
    Bytes b;
    // Each 1-bit row of 3 pixels is padded to 4 bytes: 0x80 gives row 0 the indices 1, 0, 0 and
    // 0x60 gives row 1 the indices 0, 1, 1.
    PutInfoHeader(b, h).append(Quads(2)).append({0x80, 0, 0, 0, 0x60, 0, 0, 0});
    CBmpImageImpl image("");
    ASSERT_EQ(ReadBytes(image, b.data), 1);
    EXPECT_EQ(image.GetIndex(0, 0), 1);
    EXPECT_EQ(image.GetIndex(1, 0), 0);
    EXPECT_EQ(image.GetIndex(1, 1), 1);
    EXPECT_EQ(image.GetIndex(2, 1), 1);
    EXPECT_EQ(ColorAt(image, 0, 0), (Rgb{1, 254, 0}));
}

TEST(BmpRead, CoreHeaderIsWidenedToAnInfoHeader) {
    Bytes b;
    const int width = 300, height = 2;  // 16-bit fields
    b.fill(0);
    Bytes body;
    // A 12-byte core header: 16-bit width and height, planes 1, 8 bits.
    body.u32(12).u16(width).u16(height).u16(1).u16(8);
    for (int i = 0; i < 256; ++i)
        body.u8(i).u8(i ^ 0xFF).u8(7);  // blue, green, red
    // 300 is a multiple of 4, so the rows need no padding.
    const int stride = 300;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < stride; ++x)
            body.u8((x + y) & 0xFF);
    }
    // The pixel offset is the 14-byte file header, the 12-byte core header and 256 three-byte
    // entries.
    PutFileHeader(b, 0, static_cast<std::uint32_t>(14 + 12 + 3 * 256)).append(body.data);
    CBmpImageImpl image("");
    ASSERT_EQ(ReadBytes(image, b.data), 1);
    EXPECT_EQ(image.lpbi->biSize, 40u);
    EXPECT_EQ(image.width, 300);
    EXPECT_EQ(image.lpbi->biClrUsed, 256u);
    EXPECT_EQ(image.colorType, COLOR_TYPE_PALETTE);
    // Pixel (299, 1) holds (299 + 1) & 0xFF, which is 44.
    EXPECT_EQ(image.GetIndex(299, 1), (299 + 1) & 0xFF);
    EXPECT_EQ(ColorAt(image, 10, 0), (Rgb{7, 10 ^ 0xFF, 10}));
}

TEST(BmpRead, DeepPicturesGetAPaletteOnlyFromATable) {
    InfoHeader h;
    h.bitCount = 24;
    h.width = 2;
    h.height = 1;
    // Two 3-byte pixels padded to 8 bytes; pixel 1 holds blue 40, green 50, red 60.
    Pixels row = {10, 20, 30, 40, 50, 60, 0, 0};
    CBmpImageImpl plain("");
    ASSERT_EQ(ReadBytes(plain, MakeBmp(h, {}, row)), 1);
    EXPECT_EQ(plain.imagePalette, nullptr);
    EXPECT_EQ(plain.colorType, COLOR_TYPE_RGB);
    EXPECT_EQ(plain.lpbi->biSizeImage, 8u);  // computed from the shape when the file says 0
    EXPECT_EQ(ColorAt(plain, 1, 0), (Rgb{60, 50, 40}));

    // With a table, even a 24-bit picture gets a palette and the palette colour type.
    h.clrUsed = 2;
    CBmpImageImpl tabled("");
    ASSERT_EQ(ReadBytes(tabled, MakeBmp(h, Quads(2), row)), 1);
    ASSERT_NE(tabled.imagePalette, nullptr);
    EXPECT_EQ(tabled.imagePalette->GetEntryCount(), 2);
    EXPECT_EQ(tabled.colorType, COLOR_TYPE_PALETTE);
    EXPECT_EQ(ColorAt(tabled, 0, 0), (Rgb{30, 20, 10}));  // the pixels still hold colours
}

TEST(BmpRead, TopDownRowsAreTurnedBottomUp) {
    InfoHeader h;
    h.height = -3;
    // With a negative height the file stores the top row first.
    Pixels rows = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3};  // the top row first
    CBmpImageImpl image("");
    ASSERT_EQ(ReadBytes(image, MakeBmp(h, Quads(256), rows)), 1);
    EXPECT_EQ(image.height, 3);
    EXPECT_EQ(image.lpbi->biHeight, 3);
    // After the flip y 0 is the bottom row, which the file stored last.
    EXPECT_EQ(image.GetIndex(0, 0), 3);
    EXPECT_EQ(image.GetIndex(0, 1), 2);
    EXPECT_EQ(image.GetIndex(0, 2), 1);
}

TEST(BmpRead, RunLengthDataIsKeptAsReadAndBoundedByTheFile) {
    InfoHeader h;
    h.compression = BI_RLE8;
    // Ten bytes of RLE8 runs, kept compressed in the block.
    Pixels runs = {4, 7, 0, 0, 2, 9, 2, 8, 0, 1};
    h.sizeImage = static_cast<std::uint32_t>(runs.size());
    CBmpImageImpl image("");
    ASSERT_EQ(ReadBytes(image, MakeBmp(h, Quads(256), runs)), 1);
    EXPECT_EQ(image.lpbi->biCompression, BI_RLE8);
    ASSERT_EQ(image.lpbi->biSizeImage, runs.size());
    EXPECT_EQ(std::memcmp(image.bits, runs.data(), runs.size()), 0);
    // The rows are not plain: no pixel access reaches into the runs.
    EXPECT_EQ(image.GetIndex(3, 1), -1);
    EXPECT_EQ(image.SetIndex(3, 1, 0), 0);

    h.sizeImage = 1 << 20;  // a lie: the file holds ten bytes of runs
    CBmpImageImpl cut("");
    ASSERT_EQ(ReadBytes(cut, MakeBmp(h, Quads(256), runs)), 1);
    // The stated size is cut down to the 10 bytes the file really has.
    EXPECT_EQ(cut.lpbi->biSizeImage, runs.size());

    h.sizeImage = 0;  // unknown: what the file holds
    CBmpImageImpl unknown("");
    ASSERT_EQ(ReadBytes(unknown, MakeBmp(h, Quads(256), runs)), 1);
    // An unknown size becomes 4 × 2 = 8 here, less than the 10 bytes of runs in the file.
    EXPECT_EQ(unknown.lpbi->biSizeImage, 8u);  // the uncompressed size is less than the file's
}

TEST(BmpRead, UncompressedBlocksHoldAllRowsWhateverTheHeaderSays) {
    InfoHeader h;
    h.sizeImage = 3;                // lies low
    // One full row of 4 bytes, then one byte of the second row.
    Pixels rows = {9, 9, 9, 9, 8};  // the file is cut off in the second row
    CBmpImageImpl image("");
    ASSERT_EQ(ReadBytes(image, MakeBmp(h, Quads(256), rows)), 1);
    // The block always holds stride × height bytes, 4 × 2 = 8 here, however low the header's size
    // is.
    EXPECT_EQ(image.lpbi->biSizeImage, 8u);
    EXPECT_EQ(image.GetIndex(3, 0), 9);
    EXPECT_EQ(image.GetIndex(0, 1), 8);
    EXPECT_EQ(image.GetIndex(1, 1), 0);  // the missing rest is zero
    EXPECT_EQ(image.GetIndex(3, 1), 0);

    // Pixel data that starts beyond the end of the file: a picture of zeros.
    CBmpImageImpl beyond("");
    // An offset of 100000 points far past the end of the bytes.
    ASSERT_EQ(ReadBytes(beyond, MakeBmp(h, Quads(256), {}, 100000)), 1);
    EXPECT_EQ(beyond.GetIndex(2, 1), 0);
}

TEST(BmpRead, LongHeadersKeepFortyBytesAndTheirMasks) {
    for (std::uint32_t size : {52u, 56u, 108u, 124u}) {
        SCOPED_TRACE(size);
        InfoHeader h;
        h.size = size;
        h.bitCount = 16;
        h.width = 2;
        h.height = 1;
        h.compression = BI_BITFIELDS;
        // The 5-6-5 masks: red in the top five bits, blue in the bottom five.
        h.masks = {0xF800, 0x07E0, 0x001F};
        CBmpImageImpl image("");
        ASSERT_EQ(ReadBytes(image, MakeBmp(h, {}, {0x1F, 0x00, 0x00, 0xF8})), 1);
        // However long the file's header, the block keeps a 40-byte header followed by the three
        // masks.
        EXPECT_EQ(image.lpbi->biSize, 40u);
        EXPECT_EQ(image.lpbi->biClrUsed, 0u);
        const auto* masks = reinterpret_cast<const DWORD*>(image.lpbi + 1);
        EXPECT_EQ(masks[0], 0xF800u);
        EXPECT_EQ(masks[2], 0x001Fu);
        // 40 header bytes plus 12 mask bytes.
        EXPECT_EQ(image.bits - reinterpret_cast<BYTE*>(image.lpbi), 52);
        // The second pixel's high byte, copied unchanged.
        EXPECT_EQ(image.bits[3], 0xF8);
        EXPECT_EQ(image.colorType, COLOR_TYPE_RGB);
        EXPECT_EQ(image.imagePalette, nullptr);
    }
    // A 124-byte header with a colour table behind the whole header.
    InfoHeader h;
    h.size = 124;
    h.bitCount = 4;
    h.width = 1;
    h.height = 1;
    CBmpImageImpl image("");
    // The table begins 124 bytes in, behind the whole long header; reading it at 40 would take
    // header bytes for colours.
    ASSERT_EQ(ReadBytes(image, MakeBmp(h, Quads(16), {0xF0, 0, 0, 0})), 1);
    // The high nibble 0xF is pixel 0, index 15.
    EXPECT_EQ(image.GetIndex(0, 0), 15);
    EXPECT_EQ(ColorAt(image, 0, 0), (Rgb{15, 240, 7}));
}

TEST(BmpRead, BitfieldsBehindAFortyByteHeaderWithAnOptionalTable) {
    InfoHeader h;
    h.bitCount = 32;
    h.width = 1;
    h.height = 1;
    h.compression = BI_BITFIELDS;
    h.clrUsed = 2;  // a table after the masks, which the block does not keep
    Bytes masksAndTable;
    // Three masks, then two table entries, directly behind the 40-byte header.
    masksAndTable.u32(0xFF0000).u32(0xFF00).u32(0xFF).append(Quads(2));
    CBmpImageImpl image("");
    ASSERT_EQ(ReadBytes(image, MakeBmp(h, masksAndTable.data, {1, 2, 3, 4})), 1);
    // The table behind the masks is dropped: no count, no palette.
    EXPECT_EQ(image.lpbi->biClrUsed, 0u);
    EXPECT_EQ(reinterpret_cast<const DWORD*>(image.lpbi + 1)[1], 0xFF00u);
    EXPECT_EQ(image.imagePalette, nullptr);
    EXPECT_EQ(std::memcmp(image.bits, "\x01\x02\x03\x04", 4), 0);
    // The masks say blue, green, red bytes: the colour operations read and write them.
    EXPECT_EQ(ColorAt(image, 0, 0), (Rgb{3, 2, 1}));

    // Other masks: the bytes are not blue, green, red, so the colour operations refuse.
    Bytes otherMasks;
    // Masks in the opposite byte order to the ones above.
    otherMasks.u32(0xFF).u32(0xFF00).u32(0xFF0000);
    CBmpImageImpl swapped("");
    ASSERT_EQ(ReadBytes(swapped, MakeBmp(h, otherMasks.data, {1, 2, 3, 4})), 1);
    BYTE r, g, b;
    EXPECT_EQ(swapped.GetColor(0, 0, &r, &g, &b), 0);
    EXPECT_EQ(swapped.SetColor(0, 0, 9, 9, 9), 0);
    // The refused SetColor left the pixel bytes untouched.
    EXPECT_EQ(swapped.bits[0], 1);
}

TEST(BmpRead, RefusedFilesLeaveTheImageWithoutABlock) {
    auto withHeader = [](auto change) {
        InfoHeader h;
        change(h);
        // Every case built here is a valid file except for the one header field its lambda
        // changes.
        return MakeBmp(h, Quads(256), Pixels(8, 1));
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"shorter than a file header", {'B', 'M', 1, 2, 3}},
        {"a tiny core header",
         [] {
             Bytes b;
             PutFileHeader(b, 40, 26).u32(12).u16(1).u16(1).u16(1).u16(24).fill(3);
             return b.data;
         }()},
        {"header of 16 bytes", withHeader([](InfoHeader& h) { h.size = 16; })},
        {"header of 39 bytes", withHeader([](InfoHeader& h) { h.size = 39; })},
        {"header of 0 bytes", withHeader([](InfoHeader& h) { h.size = 0; })},
        {"header longer than the file", withHeader([](InfoHeader& h) { h.size = 0xFFFFFFF0; })},
        {"width 0", withHeader([](InfoHeader& h) { h.width = 0; })},
        {"negative width", withHeader([](InfoHeader& h) { h.width = -4; })},
        {"height 0", withHeader([](InfoHeader& h) { h.height = 0; })},
        {"most negative height", withHeader([](InfoHeader& h) { h.height = INT32_MIN; })},
        {"huge width", withHeader([](InfoHeader& h) { h.width = 0x7FFFFFFF; })},
        {"huge height", withHeader([](InfoHeader& h) { h.height = 0x7FFFFFFF; })},
        {"pixels beyond the bound", withHeader([](InfoHeader& h) { h.width = h.height = 20000; })},
        {"rows beyond the block bound", withHeader([](InfoHeader& h) {
             // 65536 pixels × 4 bytes × 4096 rows is 1 GiB of rows.
             h.bitCount = 32;
             h.width = 1 << 16;
             h.height = 1 << 12;
         })},
        {"depth 0", withHeader([](InfoHeader& h) { h.bitCount = 0; })},
        {"depth 30000", withHeader([](InfoHeader& h) { h.bitCount = 30000; })},
        {"depth 64", withHeader([](InfoHeader& h) { h.bitCount = 64; })},
        {"more colours than the depth allows", withHeader([](InfoHeader& h) { h.clrUsed = 257; })},
        {"a colour count near 2^32", withHeader([](InfoHeader& h) { h.clrUsed = 0xFFFFFFFF; })},
        {"a large table on a deep picture", withHeader([](InfoHeader& h) {
             h.bitCount = 24;
             h.clrUsed = 300;
         })},
        {"JPEG payload", withHeader([](InfoHeader& h) { h.compression = 4; })},
        {"unknown compression", withHeader([](InfoHeader& h) { h.compression = 0x7FFF; })},
        {"RLE8 at 4 bits", withHeader([](InfoHeader& h) {
             h.compression = BI_RLE8;
             // Run-length compression is only paired with its own depth; RLE8 at 4 bits is
             // refused.
             h.bitCount = 4;
         })},
        {"bitfields at 8 bits", withHeader([](InfoHeader& h) { h.compression = BI_BITFIELDS; })},
        {"top-down runs", withHeader([](InfoHeader& h) {
             h.compression = BI_RLE8;
             h.height = -2;
         })},
        {"RLE without data",
         [] {
             InfoHeader h;
             h.compression = BI_RLE8;
             return MakeBmp(h, Quads(256), {});
         }()},
        {"a short colour table",
         [] {
             InfoHeader h;
             Bytes b;
             PutFileHeader(b, 0, 0);
             // The file ends after 100 entries, while 8 bits with a count of 0 asks for 256.
             PutInfoHeader(b, h).append(Quads(100));
             return b.data;
         }()},
        {"bitfields cut inside the masks",
         [] {
             InfoHeader h;
             h.bitCount = 16;
             h.compression = BI_BITFIELDS;
             Bytes b;
             PutFileHeader(b, 0, 0);
             // Only the first of the three masks is present before the file ends.
             PutInfoHeader(b, h).u32(0xF800);
             return b.data;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CBmpImageImpl image("");
        // The image holds a block before each read, so a refused read must also drop the old one.
        image.Create(2, 2, 8, -1);
        EXPECT_EQ(ReadBytes(image, c.bytes), 0);
        EXPECT_EQ(image.lpbi, nullptr);
        EXPECT_EQ(image.bits, nullptr);
        EXPECT_EQ(image.imagePalette, nullptr);
        // The memory reader must refuse the same bytes as the file reader.
        EXPECT_EQ(ReadDibMemory(c.bytes.data(), c.bytes.size()), nullptr);
    }
}

TEST(BmpRead, MissingFileAndNameHandling) {
    CBmpImageImpl image("/nonexistent/folder/none.bmp");
    // A failed read keeps the stored name.
    EXPECT_EQ(image.ReadFile(""), 0);
    EXPECT_EQ(image.filename, CString("/nonexistent/folder/none.bmp"));
    InfoHeader h;
    const std::string path = WriteTemp("named.bmp", MakeBmp(h, Quads(256), Pixels(8, 5)));
    // A successful read with a path stores that path as the name.
    EXPECT_EQ(image.ReadFile(path.c_str()), 1);
    EXPECT_EQ(image.filename, CString(path.c_str()));
    EXPECT_EQ(image.ReadFile(""), 1);  // again, from the stored name
    // Every pixel of the file is 5.
    EXPECT_EQ(image.GetIndex(0, 0), 5);
}

TEST(BmpRead, MemoryAndFileReadTheSameBlock) {
    InfoHeader h;
    h.height = -2;
    const auto bytes = MakeBmp(h, Quads(256), {1, 2, 3, 4, 5, 6, 7, 8});
    BITMAPINFOHEADER* fromMemory = ReadDibMemory(bytes.data(), bytes.size());
    BITMAPINFOHEADER* fromFile = ReadDibFile(WriteTemp("same.bmp", bytes).c_str());
    ASSERT_NE(fromMemory, nullptr);
    ASSERT_NE(fromFile, nullptr);
    // GlobalSize of the block's handle gives its byte count; both blocks must match in size and in
    // every byte.
    const std::size_t size = GlobalSize(GlobalHandle(fromFile));
    ASSERT_EQ(GlobalSize(GlobalHandle(fromMemory)), size);
    EXPECT_EQ(std::memcmp(fromMemory, fromFile, size), 0);
    FreeDib(fromMemory);
    FreeDib(fromFile);
}

// ---- Writing ----

TEST(BmpWrite, OffsetsAndSizesOfSavedFiles) {
    // The pixel offset is the 14-byte file header, 40-byte header and 4 bytes per table entry: 2
    // entries at 1 bit, 16 at 4 bits, 256 at 8 bits, none at 24 and 32 bits.
    struct Case {
        int depth;
        std::uint32_t offBits;
    } cases[] = {{1, 14 + 40 + 8}, {4, 14 + 40 + 64}, {8, 1078}, {24, 54}, {32, 54}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        CBmpImageImpl image("");
        image.Create(5, 3, c.depth, -1);
        const std::string path = TempPath("offsets.bmp");
        ASSERT_EQ(image.SaveFile(path.c_str()), 1);
        const auto file = ReadAll(path);
        ASSERT_GE(file.size(), 54u);
        BITMAPFILEHEADER fh;
        std::memcpy(&fh, file.data(), sizeof(fh));
        const WORD type = fh.bfType;  // copies: the packed fields are not aligned
        const DWORD offBits = fh.bfOffBits, size = fh.bfSize;
        EXPECT_EQ(type, 0x4D42);
        EXPECT_EQ(offBits, c.offBits);
        // bfSize counts offset plus pixel bytes, and the file is exactly that long.
        EXPECT_EQ(size, c.offBits + image.lpbi->biSizeImage);
        EXPECT_EQ(file.size(), size);
    }
}

TEST(BmpWrite, SaveWithEmptyNameUsesTheStoredNameAndKeepsTheIndexForm) {
    const std::string path = TempPath("stored.bmp");
    std::remove(path.c_str());
    CBmpImageImpl image(path.c_str());
    image.Create(2, 2, 8, -1);
    const BYTE rgb[] = {10, 20, 30, 40, 50, 60};
    // Two entries given as red, green, blue triples: entry 1 is red 40, green 50, blue 60.
    image.SetPaletteRGB(2, rgb);
    ASSERT_EQ(image.SaveFile(""), 1);
    const auto file = ReadAll(path);
    // 1078 plus 2 rows of 4 padded bytes.
    ASSERT_EQ(file.size(), 1078u + 8u);
    // In the file the table holds colours: entry 1 is (blue 60, green 50, red 40).
    EXPECT_EQ(file[54 + 4], 60);
    EXPECT_EQ(file[54 + 6], 40);
    // In memory it is back in index form.
    EXPECT_EQ(IndexTable(image)[1], 1);
    EXPECT_EQ(IndexTable(image)[255], 255);

    CBmpImageImpl empty("");
    EXPECT_EQ(empty.SaveFile(path.c_str()), 0);  // no block
    // A folder that does not exist makes the save fail.
    EXPECT_EQ(image.SaveFile("/nonexistent/folder/x.bmp"), 0);
}

TEST(BmpWrite, RoundTripKeepsPixelsAndPalette) {
    for (int depth : {1, 4, 8, 24, 32}) {
        SCOPED_TRACE(depth);
        // A width of 13 needs row padding at every depth (24 bits: 39 bytes padded to 40), so the
        // padding is round-tripped too.
        const int w = 13, h = 5;
        CBmpImageImpl image("");
        ASSERT_GT(image.Create(w, h, depth, -1), 0);
        if (depth <= 8) {
            const int n = 1 << depth;
            std::vector<BYTE> r(n), g(n), b(n);
            for (int i = 0; i < n; ++i) {
                r[i] = static_cast<BYTE>(i * 7);
                g[i] = static_cast<BYTE>(255 - i);
                b[i] = static_cast<BYTE>(i * 3 + 1);
            }
            image.SetPalette(n, r.data(), g.data(), b.data());
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x)
                    image.SetIndex(x, y, (x * 5 + y * 3) % n);
            }
        } else {
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x)
                    image.SetColor(x, y, BYTE(x * 19), BYTE(y * 50), BYTE(x ^ y));
            }
        }
        const std::string path = TempPath("roundtrip.bmp");
        ASSERT_EQ(image.SaveFile(path.c_str()), 1);
        CBmpImageImpl back("");
        ASSERT_EQ(back.ReadFile(path.c_str()), 1);
        EXPECT_EQ(back.width, w);
        EXPECT_EQ(back.height, h);
        EXPECT_EQ(back.depth, depth);
        EXPECT_EQ(back.colorType, depth <= 8 ? COLOR_TYPE_PALETTE : COLOR_TYPE_RGB);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Deep pictures are compared by index as well; both sides must answer alike.
                EXPECT_EQ(back.GetIndex(x, y), image.GetIndex(x, y));
                EXPECT_EQ(ColorAt(back, x, y), ColorAt(image, x, y)) << x << "," << y;
            }
        }
        // The whole pixel area, padding included, must come back byte for byte.
        EXPECT_EQ(std::memcmp(back.bits, image.bits, image.lpbi->biSizeImage), 0);
    }
}

TEST(BmpWrite, BitfieldsAndRunLengthBlocksWriteBackAsRead) {
    InfoHeader h;
    h.compression = BI_RLE8;
    // Two rows of runs, each ending with 0, 0 and the last with 0, 1.
    const auto rle = MakeBmp(h, Quads(256), {4, 7, 0, 0, 4, 8, 0, 1});
    h = InfoHeader{};
    h.size = 56;
    h.bitCount = 16;
    h.compression = BI_BITFIELDS;
    // A 56-byte header adds an alpha mask to the three colour masks.
    h.masks = {0x7C00, 0x03E0, 0x001F, 0x8000};
    const auto bitfields = MakeBmp(h, {}, Pixels(16, 0x5A));
    for (const auto& bytes : {rle, bitfields}) {
        CBmpImageImpl image("");
        ASSERT_EQ(ReadBytes(image, bytes), 1);
        const std::string path = TempPath("again.bmp");
        ASSERT_EQ(image.SaveFile(path.c_str()), 1);
        CBmpImageImpl back("");
        ASSERT_EQ(back.ReadFile(path.c_str()), 1);
        // The block from the header up to the end of the pixels: header, masks or table, rows.
        const std::size_t size = DibPixelOffset(image.lpbi) + image.lpbi->biSizeImage;
        ASSERT_EQ(DibPixelOffset(back.lpbi) + back.lpbi->biSizeImage, size);
        EXPECT_EQ(std::memcmp(back.lpbi, image.lpbi, size), 0);
    }
}

namespace {

// A stdio stream whose writes are recorded, and cut short after a budget.
struct RecordingStream {
    // The size each write asked for, in call order.
    std::vector<std::size_t> writes;
    // Bytes still accepted; once spent, each write takes fewer bytes than asked, and stdio sees a
    // failed write.
    std::size_t budget = SIZE_MAX;

    static ssize_t Write(void* cookie, const char*, size_t size) {
        auto* self = static_cast<RecordingStream*>(cookie);
        // Takes at most the budget, so the write that crosses it is short.
        const std::size_t n = std::min(size, self->budget);
        self->budget -= n;
        self->writes.push_back(size);
        return static_cast<ssize_t>(n);
    }
    FILE* Open() {
        cookie_io_functions_t io{};
        io.write = &RecordingStream::Write;
        FILE* f = fopencookie(this, "w", io);
        // Unbuffered, so each piece WriteChunked hands to stdio reaches Write as one call and is
        // recorded at its own size.
        setvbuf(f, nullptr, _IONBF, 0);
        return f;
    }
};

}  // namespace

TEST(BmpWrite, WriteChunkedGoesOutInPiecesOf32768) {
    std::vector<BYTE> data(65536 + 10);
    struct Case {
        std::size_t count;
        std::vector<std::size_t> pieces;
    } cases[] = {{65536, {32768, 32768}}, {32768, {32768}}, {65546, {32768, 32768, 10}}, {5, {5}}};
    for (const Case& c : cases) {
        RecordingStream stream;
        FILE* f = stream.Open();
        // On success WriteChunked returns the full count.
        EXPECT_EQ(WriteChunked(f, data.data(), c.count), c.count);
        std::fclose(f);
        EXPECT_EQ(stream.writes, c.pieces) << c.count;
    }
    RecordingStream full;
    full.budget = 40000;  // the disk fills up in the second piece
    FILE* f = full.Open();
    // The second piece gets only 7232 of its 32768 bytes, and the result is 0, not the bytes
    // written.
    EXPECT_EQ(WriteChunked(f, data.data(), 65536), 0u);
    std::fclose(f);
}

TEST(BmpFile, ColorTableSize) {
    struct Case {
        DWORD size;
        WORD bitCount;
        DWORD clrUsed;
        std::size_t bytes;
    } cases[] = {{40, 8, 0, 1024}, {40, 4, 3, 12}, {12, 8, 0, 768},
                 {12, 1, 0, 6},    {40, 24, 0, 0}, {40, 24, 5, 20}};
    for (const Case& c : cases) {
        BITMAPINFOHEADER h{};
        h.biSize = c.size;
        h.biBitCount = c.bitCount;
        h.biClrUsed = c.clrUsed;
        // The header's size field alone picks the entry width; the trace shows size and depth.
        EXPECT_EQ(DibColorTableSize(&h), c.bytes) << c.size << "/" << c.bitCount;
    }
}
