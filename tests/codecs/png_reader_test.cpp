#include "imagelib/codecs/png_image.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>

#include "platform/gdi/dc.h"
#include "platform/gdi/dib_draw.h"

#include "codec_fixtures.h"
#include "reference_decoders.h"
#include "support/temp_folder.h"

namespace {

struct Kind {
    int bitDepth;
    int colorType;
    bool transparency;  // tRNS: a transparent grey or colour, or alpha for palette entries
};

// Every bit depth of every colour type, and tRNS wherever the format allows it.
const Kind kKinds[] = {
    {1, PNG_COLOR_TYPE_GRAY, false},       {2, PNG_COLOR_TYPE_GRAY, false},
    {4, PNG_COLOR_TYPE_GRAY, false},       {8, PNG_COLOR_TYPE_GRAY, false},
    {16, PNG_COLOR_TYPE_GRAY, false},      {1, PNG_COLOR_TYPE_GRAY, true},
    {8, PNG_COLOR_TYPE_GRAY, true},        {16, PNG_COLOR_TYPE_GRAY, true},
    {8, PNG_COLOR_TYPE_RGB, false},        {16, PNG_COLOR_TYPE_RGB, false},
    {8, PNG_COLOR_TYPE_RGB, true},         {16, PNG_COLOR_TYPE_RGB, true},
    {1, PNG_COLOR_TYPE_PALETTE, false},    {2, PNG_COLOR_TYPE_PALETTE, false},
    {4, PNG_COLOR_TYPE_PALETTE, false},    {8, PNG_COLOR_TYPE_PALETTE, false},
    {2, PNG_COLOR_TYPE_PALETTE, true},     {8, PNG_COLOR_TYPE_PALETTE, true},
    {8, PNG_COLOR_TYPE_GRAY_ALPHA, false}, {16, PNG_COLOR_TYPE_GRAY_ALPHA, false},
    {8, PNG_COLOR_TYPE_RGB_ALPHA, false},  {16, PNG_COLOR_TYPE_RGB_ALPHA, false},
};

PngPicture MakePicture(const Kind& kind, int width, int height, bool interlaced) {
    PngPicture p = MakePngPicture(width, height, kind.bitDepth, kind.colorType, interlaced);
    if (kind.transparency) {
        if (kind.colorType == PNG_COLOR_TYPE_PALETTE) {
            p.paletteAlpha = {0, 128, 255};
        } else {
            // The colour of the picture's first pixel, so that some pixels are transparent.
            p.hasTransparentColor = true;
            const auto& row = p.rows[0];
            const auto sample = [&](int i) {
                return kind.bitDepth == 16
                           ? static_cast<std::uint16_t>(row[2 * i] << 8 | row[2 * i + 1])
                       : kind.bitDepth == 8
                           ? row[i]
                           : static_cast<std::uint16_t>(row[0] >> (8 - kind.bitDepth));
            };
            p.transparentGray = sample(0);
            for (int c = 0; c < 3 && kind.colorType == PNG_COLOR_TYPE_RGB; ++c) {
                p.transparentRgb[c] = sample(c);
            }
        }
    }
    return p;
}

std::string Describe(const Kind& kind, int width, int height, bool interlaced) {
    return "colour type " + std::to_string(kind.colorType) + ", " + std::to_string(kind.bitDepth) +
           " bits" + (kind.transparency ? ", tRNS" : "") + ", " + std::to_string(width) + "x" +
           std::to_string(height) + (interlaced ? ", interlaced" : "");
}

// A PNG chunk with its length and CRC.
void AppendChunk(std::string& file, const char* type, const std::vector<std::uint8_t>& data) {
    const auto put32 = [&file](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            file.push_back(static_cast<char>(v >> shift));
        }
    };
    put32(static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = file.size();
    file.insert(file.end(), type, type + 4);
    file.insert(file.end(), data.begin(), data.end());
    put32(static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(file.data() + typeAt),
                                           static_cast<uInt>(data.size() + 4))));
}

class PngReaderTest : public ::testing::Test {
protected:
    std::string Write(const PngPicture& picture, const std::string& name = "picture.png") {
        const std::string path = dir_ / name;
        EXPECT_TRUE(WritePng(path, picture));
        return path;
    }

    TempFolder dir_;
};

TEST_F(PngReaderTest, EveryKindReadsAsTheLibraryDecodesIt) {
    // Odd sizes leave Adam7 passes empty and rows ending inside a byte; 1000 pixels at 1 bit
    // make 125-byte rows in a 128-byte stride.
    const std::pair<int, int> sizes[] = {{1, 1}, {3, 5}, {37, 29}, {1000, 3}};
    for (const Kind& kind : kKinds) {
        for (const auto& [width, height] : sizes) {
            for (const bool interlaced : {false, true}) {
                const std::string path = Write(MakePicture(kind, width, height, interlaced));
                CPngImageImpl image(path);
                const std::string what = Describe(kind, width, height, interlaced);
                ASSERT_EQ(image.ReadFile(""), 1) << what;
                const PngReference reference = DecodePngReference(path);
                ASSERT_TRUE(reference.ok) << what;
                EXPECT_EQ(DiffersFromPngReference(image, reference), "") << what;
            }
        }
    }
}

TEST_F(PngReaderTest, InterlacedAndPlainFilesGiveTheSameBlock) {
    for (const Kind& kind : kKinds) {
        CPngImageImpl plain(Write(MakePicture(kind, 37, 29, false), "plain.png"));
        CPngImageImpl interlaced(Write(MakePicture(kind, 37, 29, true), "interlaced.png"));
        ASSERT_EQ(plain.ReadFile(""), 1);
        ASSERT_EQ(interlaced.ReadFile(""), 1);
        ASSERT_EQ(plain.lpbi->biSizeImage, interlaced.lpbi->biSizeImage);
        EXPECT_EQ(std::memcmp(plain.bits, interlaced.bits, plain.lpbi->biSizeImage), 0)
            << Describe(kind, 37, 29, true);
    }
}

TEST_F(PngReaderTest, ColorFilesBecomeBlueGreenRedPixels) {
    struct Case {
        int bitDepth;
        int colorType;
    };
    for (const Case c : {Case{8, PNG_COLOR_TYPE_RGB}, Case{16, PNG_COLOR_TYPE_RGB},
                         Case{8, PNG_COLOR_TYPE_RGB_ALPHA}}) {
        const PngPicture picture = MakePngPicture(6, 4, c.bitDepth, c.colorType, false);
        CPngImageImpl image(Write(picture));
        ASSERT_EQ(image.ReadFile(""), 1);
        EXPECT_EQ(image.depth, 24);
        EXPECT_EQ(image.colorType, c.colorType);
        EXPECT_EQ(image.imagePalette, nullptr);
        const int channels = c.colorType == PNG_COLOR_TYPE_RGB ? 3 : 4;
        const int sampleBytes = c.bitDepth / 8;
        for (int x = 0; x < 6; ++x) {
            // The file's top line is the block's last row; 16-bit samples keep their high byte.
            const std::uint8_t* pixel = &picture.rows[0][x * channels * sampleBytes];
            BYTE rgb[3] = {};
            ASSERT_EQ(image.GetColor(x, 3, &rgb[0], &rgb[1], &rgb[2]), 1);
            const std::uint8_t alpha = channels == 4 ? pixel[3] : 255;
            if (alpha == 0) {
                EXPECT_EQ(rgb[0], 31);
                EXPECT_EQ(rgb[1], 127);
                EXPECT_EQ(rgb[2], 255);
            } else if (alpha == 255) {
                for (int i = 0; i < 3; ++i) {
                    EXPECT_EQ(rgb[i], pixel[i * sampleBytes]) << "x " << x << " channel " << i;
                }
            }
        }
    }
}

namespace {

// What a file may say of its colours; none of it changes how transparency is blended.
struct ColorChunks {
    const char* name;
    double gamma;
    bool srgb;
    bool chromaticities;
};
const ColorChunks kColorChunks[] = {
    {"no colour chunks", 0, false, false},   {"gAMA 1/2.2", 1 / 2.2, false, false},
    {"gAMA 0.8", 0.8, false, false},         {"sRGB", 0, true, false},
    {"gAMA and cHRM", 1 / 2.2, false, true},
};

void AddColorChunks(PngPicture& picture, const ColorChunks& chunks) {
    picture.gamma = chunks.gamma;
    picture.srgb = chunks.srgb;
    picture.chromaticities = chunks.chromaticities;
}

struct BlendCase {
    const char* name;
    int bitDepth;
    int colorType;
    std::vector<unsigned> samples;  // one pixel, in the file's bit depth
    std::uint8_t expected[3];       // red, green, blue
};

// Samples over red 31, green 127, blue 255 (grey 0), c × a / max + bg × (1 − a / max).
const BlendCase kBlendCases[] = {
    {"colour, half", 8, PNG_COLOR_TYPE_RGB_ALPHA, {200, 100, 50, 127}, {115, 114, 153}},
    {"colour, a fifth", 8, PNG_COLOR_TYPE_RGB_ALPHA, {0, 255, 90, 51}, {25, 153, 222}},
    {"colour, opaque", 8, PNG_COLOR_TYPE_RGB_ALPHA, {200, 100, 50, 255}, {200, 100, 50}},
    {"colour, transparent", 8, PNG_COLOR_TYPE_RGB_ALPHA, {200, 100, 50, 0}, {31, 127, 255}},
    {"16-bit colour, half",
     16,
     PNG_COLOR_TYPE_RGB_ALPHA,
     {200 * 257, 100 * 257, 50 * 257, 32639},
     {115, 114, 153}},
    {"grey, half", 8, PNG_COLOR_TYPE_GRAY_ALPHA, {200, 127}, {100, 100, 100}},
    {"grey, three quarters", 8, PNG_COLOR_TYPE_GRAY_ALPHA, {60, 191}, {45, 45, 45}},
    {"16-bit grey, half", 16, PNG_COLOR_TYPE_GRAY_ALPHA, {200 * 257, 32639}, {100, 100, 100}},
};

PngPicture OnePixel(const BlendCase& c) {
    PngPicture p;
    p.width = 1;
    p.height = 1;
    p.bitDepth = c.bitDepth;
    p.colorType = c.colorType;
    std::vector<std::uint8_t> row;
    for (unsigned sample : c.samples) {
        if (c.bitDepth == 16) {
            row.push_back(static_cast<std::uint8_t>(sample >> 8));
        }
        row.push_back(static_cast<std::uint8_t>(sample));
    }
    p.rows.push_back(row);
    return p;
}

}  // namespace

// A partly transparent pixel is the plain blend of its stored values with the background, the
// same whether or not the file states a gamma or colour space: the library would otherwise blend
// in linear light as soon as one is there.
TEST_F(PngReaderTest, TransparencyIsAPlainBlendWhateverTheColorChunks) {
    for (const BlendCase& c : kBlendCases) {
        for (const ColorChunks& chunks : kColorChunks) {
            SCOPED_TRACE(std::string(c.name) + ", " + chunks.name);
            PngPicture picture = OnePixel(c);
            AddColorChunks(picture, chunks);
            CPngImageImpl image(Write(picture));
            ASSERT_EQ(image.ReadFile(""), 1);
            BYTE rgb[3] = {};
            ASSERT_EQ(image.GetColor(0, 0, &rgb[0], &rgb[1], &rgb[2]), 1);
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(rgb[i], c.expected[i], 1) << "channel " << i;
            }
        }
    }
}

// A palette entry made transparent by tRNS shows the background, a partly transparent one the
// blend of its colour with it; depth, colour type and indices stay as the file has them.
TEST_F(PngReaderTest, TransparentPaletteEntriesAreBlendedWithTheBackground) {
    for (const ColorChunks& chunks : {kColorChunks[0], kColorChunks[1], kColorChunks[3]}) {
        SCOPED_TRACE(chunks.name);
        PngPicture picture = MakePngPicture(8, 2, 4, PNG_COLOR_TYPE_PALETTE, false);
        picture.palette[3] = 200;  // entry 1: red 200, green 250, blue 104
        picture.paletteAlpha = {0, 127, 255};
        AddColorChunks(picture, chunks);
        CPngImageImpl image(Write(picture));
        ASSERT_EQ(image.ReadFile(""), 1);
        EXPECT_EQ(image.depth, 4);
        EXPECT_EQ(image.colorType, COLOR_TYPE_PALETTE);
        ASSERT_NE(image.imagePalette, nullptr);
        EXPECT_EQ(image.imagePalette->GetEntryCount(), 16);
        const struct {
            int index;
            std::uint8_t rgb[3];
        } entries[] = {
            {0, {31, 127, 255}},   // transparent
            {1, {115, 188, 180}},  // (200, 250, 104) at 127/255
            {2, {85, 245, 205}},   // opaque: its own colour
            {15, {54, 180, 238}},  // past the tRNS entries: opaque
        };
        for (const auto& e : entries) {
            BYTE rgb[3] = {};
            ASSERT_EQ(image.imagePalette->GetEntry(e.index, &rgb[0], &rgb[1], &rgb[2]), 1);
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(rgb[i], e.rgb[i], 1) << "entry " << e.index << " channel " << i;
            }
        }
        // Indices stay as the file has them.
        for (int y = 0; y < 2; ++y) {
            const BYTE* row = image.bits + static_cast<std::size_t>(1 - y) * image.effWidth;
            EXPECT_EQ(std::vector<std::uint8_t>(row, row + 4), picture.rows[y]);
        }
    }
}

TEST_F(PngReaderTest, GreyFilesGetAPaletteOfTheirOwnLevels) {
    struct Case {
        int bitDepth;
        int colorType;
        int depth;
        int levels;
        int secondLevel;
    };
    const Case cases[] = {
        {1, PNG_COLOR_TYPE_GRAY, 1, 2, 255},        {2, PNG_COLOR_TYPE_GRAY, 2, 4, 85},
        {4, PNG_COLOR_TYPE_GRAY, 4, 16, 17},        {8, PNG_COLOR_TYPE_GRAY, 8, 256, 1},
        {16, PNG_COLOR_TYPE_GRAY, 8, 256, 1},       {8, PNG_COLOR_TYPE_GRAY_ALPHA, 8, 256, 1},
        {16, PNG_COLOR_TYPE_GRAY_ALPHA, 8, 256, 1},
    };
    for (const Case& c : cases) {
        CPngImageImpl image(Write(MakePngPicture(5, 3, c.bitDepth, c.colorType, false)));
        ASSERT_EQ(image.ReadFile(""), 1);
        EXPECT_EQ(image.depth, c.depth) << c.bitDepth << " bits";
        EXPECT_EQ(image.colorType, COLOR_TYPE_PALETTE);
        ASSERT_NE(image.imagePalette, nullptr);
        EXPECT_EQ(image.imagePalette->GetEntryCount(), c.levels);
        BYTE r = 0, g = 0, b = 0;
        ASSERT_EQ(image.imagePalette->GetEntry(1, &r, &g, &b), 1);
        EXPECT_EQ(r, c.secondLevel);
        EXPECT_EQ(b, c.secondLevel);
        ASSERT_EQ(image.imagePalette->GetEntry(c.levels - 1, &r, &g, &b), 1);
        EXPECT_EQ(g, 255);
    }
}

TEST_F(PngReaderTest, NameGivenReplacesTheFileName) {
    const std::string path = Write(MakePngPicture(2, 2, 8, PNG_COLOR_TYPE_GRAY, false));
    CPngImageImpl image("elsewhere.png");
    ASSERT_EQ(image.ReadFile(path.c_str()), 1);
    EXPECT_EQ(image.filename, CString(path.c_str()));
    EXPECT_EQ(image.ReadFile(""), 1);  // reads the adopted name again
}

TEST_F(PngReaderTest, RefusedFilesLeaveNoPictureAndNoOpenFile) {
    ASSERT_TRUE(WriteFile(dir_ / "bitmap.png", OnePixelBmpFile()));
    // A header that asks for 100000 x 100000 colour pixels, backed by a few bytes of data.
    std::string huge = "\x89PNG\r\n\x1A\n";
    AppendChunk(huge, "IHDR", {0, 1, 0x86, 0xA0, 0, 1, 0x86, 0xA0, 8, 2, 0, 0, 0});
    std::vector<std::uint8_t> compressed(64);
    uLongf compressedSize = compressed.size();
    const std::uint8_t zeros[16] = {};
    compress(compressed.data(), &compressedSize, zeros, sizeof zeros);
    compressed.resize(compressedSize);
    AppendChunk(huge, "IDAT", compressed);
    AppendChunk(huge, "IEND", {});
    ASSERT_TRUE(WriteFile(dir_ / "huge.png", huge));

    for (const char* name : {"missing.png", "bitmap.png", "huge.png"}) {
        const int openBefore = OpenFileCount();
        CPngImageImpl image((dir_ / name).c_str());
        EXPECT_EQ(image.ReadFile(""), 0) << name;
        EXPECT_EQ(image.lpbi, nullptr) << name;
        EXPECT_EQ(OpenFileCount(), openBefore) << name;
    }
}

TEST_F(PngReaderTest, DamagedDataReturnsZeroAndKeepsWhatWasRead) {
    // Big enough for several IDAT chunks, so that a cut leaves whole chunks before it.
    const PngPicture picture = MakePngPicture(200, 200, 8, PNG_COLOR_TYPE_RGB, false);
    const std::string whole = ReadFile(Write(picture)).value_or("");
    const PngReference reference = DecodePngReference(dir_ / "picture.png");
    ASSERT_TRUE(reference.ok);

    // Cut in the middle of the image data: the top lines are stored, the read fails.
    ASSERT_TRUE(WriteFile(dir_ / "cut.png", whole.substr(0, whole.size() / 2)));
    // Ending right after the image data: the picture is whole, but png_read_end fails.
    ASSERT_TRUE(WriteFile(dir_ / "no-end.png", whole.substr(0, whole.size() - 12)));

    for (const char* name : {"cut.png", "no-end.png"}) {
        const int openBefore = OpenFileCount();
        CPngImageImpl image((dir_ / name).c_str());
        EXPECT_EQ(image.ReadFile(""), 0) << name;
        EXPECT_EQ(OpenFileCount(), openBefore) << name;
        ASSERT_NE(image.lpbi, nullptr) << name;
        // The top line is stored in either case.
        const BYTE* top = image.bits + static_cast<std::size_t>(199) * image.effWidth;
        EXPECT_EQ(top[0], reference.pixels[2]) << name;
        EXPECT_EQ(top[2], reference.pixels[0]) << name;
    }
    CPngImageImpl noEnd2((dir_ / "no-end.png").c_str());
    noEnd2.ReadFile("");
    EXPECT_EQ(DiffersFromPngReference(noEnd2, reference), "");
}

// Two-bit pictures stay two-bit: the rasterizer draws them as the slideshow does (palette selected
// and realised, the block stretched with its table in index form).
TEST_F(PngReaderTest, TwoBitPicturesDrawInTheirColors) {
    for (const int colorType : {PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_PALETTE}) {
        const PngPicture picture = MakePngPicture(9, 7, 2, colorType, false);
        CPngImageImpl image(Write(picture));
        ASSERT_EQ(image.ReadFile(""), 1);
        ASSERT_EQ(image.depth, 2);
        Surface surface;
        surface.Resize(9, 7);
        MemoryDC dc(&surface);
        dc.SelectPalette(image.imagePalette, TRUE);
        dc.RealizePalette();
        SetStretchBltMode(dc.m_hDC, COLORONCOLOR);
        StretchDIBits(dc.m_hDC, 0, 0, 9, 7, 0, 0, 9, 7, image.bits,
                      reinterpret_cast<const BITMAPINFO*>(image.lpbi), DIB_PAL_COLORS, SRCCOPY);
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 9; ++x) {
                const int value = picture.rows[y][x / 4] >> (6 - 2 * (x % 4)) & 3;
                const std::uint32_t rgb =
                    colorType == PNG_COLOR_TYPE_GRAY
                        ? 0x555555u * value
                        : static_cast<std::uint32_t>(picture.palette[3 * value]) << 16 |
                              picture.palette[3 * value + 1] << 8 | picture.palette[3 * value + 2];
                ASSERT_EQ(surface.Row(y)[x] & 0xFFFFFFu, rgb)
                    << "colour type " << colorType << " at (" << x << ", " << y << ")";
            }
        }
    }
}

}  // namespace
