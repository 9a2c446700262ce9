// Our GIF, PNG and JPEG writers against the reference decoders: giflib must read back the same
// indices and palette, libpng the same pixels, libjpeg a picture close to the source.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "codec_fixtures.h"
#include "gif_test_support.h"
#include "imagelib/codecs/gif_image.h"
#include "imagelib/codecs/jpeg_image.h"
#include "imagelib/codecs/png_image.h"
#include "platform/base/message_box.h"
#include "reference_decoders.h"
#include "support/temp_folder.h"

// After our headers: png.h is plain C.
#include <png.h>

namespace {

// Colours spread over the cube, none of them black.
std::vector<BYTE> SpreadColors(int count) {
    std::vector<BYTE> rgb;
    for (int i = 0; i < count; ++i) {
        rgb.push_back(static_cast<BYTE>(1 + i * 37 % 251));
        rgb.push_back(static_cast<BYTE>(1 + i * 91 % 241));
        rgb.push_back(static_cast<BYTE>(1 + i * 173 % 239));
    }
    return rgb;
}

// An index picture: noisy bands over `colours` indices (every one in use), with a palette of
// paletteEntries spread colours, or none when paletteEntries is 0.
template <class Image>
std::unique_ptr<Image> IndexPicture(int width, int height, int depth, int colors,
                                    int paletteEntries) {
    auto image = std::make_unique<Image>("");
    const int colorType = paletteEntries > 0 ? COLOR_TYPE_PALETTE : COLOR_TYPE_GRAY;
    if (image->Create(width, height, depth, colorType) == 0)
        return nullptr;
    if (paletteEntries > 0)
        image->SetPaletteRGB(paletteEntries, SpreadColors(paletteEntries).data());
    const std::vector<BYTE> pixels = giftest::NoisyPixels(width, height, colors);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Pixels top line first; the block's rows bottom-up.
            image->SetIndex(x, height - 1 - y, pixels[static_cast<std::size_t>(y) * width + x]);
        }
    }
    return image;
}

// A photograph as far as the JPEG coder is concerned: smooth shading, a few soft edges and a
// little sensor noise. Sample of channel 0 (red), 1 or 2 at (x, y).
BYTE Photograph(int x, int y, int channel) {
    const double shade = 120 + 80 * std::sin(x * 0.021 + channel) * std::cos(y * 0.017 - channel);
    const double dx = x - 90.0, dy = y - 70.0;
    const double disc = 40 / (1 + std::exp((std::sqrt(dx * dx + dy * dy) - 45) / 2.5));
    const unsigned hash = (static_cast<unsigned>(x) * 73856093u) ^
                          (static_cast<unsigned>(y) * 19349663u) ^
                          (static_cast<unsigned>(channel) * 83492791u);
    const double noise = static_cast<double>(hash % 5) - 2;
    return static_cast<BYTE>(std::clamp(shade + disc + noise, 0.0, 255.0));
}

// The photograph at 16 (5-5-5), 24 or 32 bits.
template <class Image>
std::unique_ptr<Image> ColorPicture(int width, int height, int depth) {
    auto image = std::make_unique<Image>("");
    if (image->Create(width, height, depth, COLOR_TYPE_RGB) == 0)
        return nullptr;
    for (int y = 0; y < height; ++y) {
        BYTE* row = image->bits + static_cast<std::size_t>(height - 1 - y) * image->effWidth;
        for (int x = 0; x < width; ++x) {
            const BYTE r = Photograph(x, y, 0), g = Photograph(x, y, 1), b = Photograph(x, y, 2);
            if (depth == 16) {
                const unsigned word = (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
                row[2 * x] = static_cast<BYTE>(word);
                row[2 * x + 1] = static_cast<BYTE>(word >> 8);
            } else {
                BYTE* p = row + static_cast<std::size_t>(x) * (depth / 8);
                p[0] = b;
                p[1] = g;
                p[2] = r;
            }
        }
    }
    return image;
}

// The picture's colours, top line first, red-green-blue: what a decoder should see.
std::vector<BYTE> ExpectedRgb(CImageImpl& image) {
    std::vector<BYTE> rgb;
    for (int y = image.height - 1; y >= 0; --y) {
        const BYTE* row = image.bits + static_cast<std::size_t>(y) * image.effWidth;
        for (int x = 0; x < image.width; ++x) {
            BYTE r = 0, g = 0, b = 0;
            if (image.depth == 16) {
                const unsigned word = row[2 * x] | row[2 * x + 1] << 8;
                r = static_cast<BYTE>((word >> 10 & 31) * 255 / 31);
                g = static_cast<BYTE>((word >> 5 & 31) * 255 / 31);
                b = static_cast<BYTE>((word & 31) * 255 / 31);
            } else if (image.depth > 8) {
                const BYTE* p = row + static_cast<std::size_t>(x) * (image.depth / 8);
                r = p[2];
                g = p[1];
                b = p[0];
            } else {
                image.GetColor(x, y, &r, &g, &b);
            }
            rgb.insert(rgb.end(), {r, g, b});
        }
    }
    return rgb;
}

double Psnr(const std::vector<BYTE>& a, const std::vector<BYTE>& b) {
    if (a.size() != b.size() || a.empty())
        return 0;
    double squares = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const double d = static_cast<double>(a[i]) - b[i];
        squares += d * d;
    }
    const double mse = squares / static_cast<double>(a.size());
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

// Indices of the picture top line first.
std::vector<BYTE> Indices(CImageImpl& image) {
    std::vector<BYTE> indices;
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            indices.push_back(static_cast<BYTE>(image.GetIndex(x, y)));
        }
    }
    return indices;
}

std::vector<BYTE> FileBytes(const std::string& path) {
    const auto text = ReadFile(path);
    return text ? std::vector<BYTE>(text->begin(), text->end()) : std::vector<BYTE>{};
}

// Collects the message boxes shown while it lives.
class MessageLog {
public:
    MessageLog() {
        previous_ = SetMessageBoxHandler([this](const char* text, const char*, UINT) {
            messages.emplace_back(text);
            return IDOK;
        });
    }
    ~MessageLog() { SetMessageBoxHandler(previous_); }
    std::vector<std::string> messages;

private:
    MessageBoxHandler previous_;
};

// ---- GIF ------------------------------------------------------------------------------------

// Header, screen descriptor, colour table, image descriptor and minimum code size of a picture
// whose palette is the given colours (black beyond them).
std::vector<BYTE> GifFileStart(int width, int height, const std::vector<BYTE>& colors) {
    std::vector<BYTE> bytes = {'G', 'I', 'F', '8', '7', 'a'};
    auto le16 = [&bytes](int v) {
        bytes.push_back(static_cast<BYTE>(v));
        bytes.push_back(static_cast<BYTE>(v >> 8));
    };
    le16(width);
    le16(height);
    bytes.insert(bytes.end(), {0xF7, 0, 0});
    std::vector<BYTE> table(768, 0);
    std::copy(colors.begin(), colors.end(), table.begin());
    bytes.insert(bytes.end(), table.begin(), table.end());
    bytes.push_back(0x2C);
    le16(0);
    le16(0);
    le16(width);
    le16(height);
    bytes.insert(bytes.end(), {0, 8});
    return bytes;
}

// An index of a noise picture: pixels unlike their neighbours, so that nearly every code adds a
// table entry and the 4096 codes are used up every few thousand pixels.
int NoiseIndex(int x, int y) {
    return static_cast<int>((x * 7919u + y * 104729u) * 2654435761u >> 24);
}

std::vector<int> NoiseIndices(int width, int height) {
    std::vector<int> indices;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            indices.push_back(NoiseIndex(x, y));
        }
    }
    return indices;
}

// FNV-1a of the bytes: pins a file too long to list.
std::uint64_t Digest(const std::vector<BYTE>& bytes) {
    std::uint64_t hash = 14695981039346656037u;
    for (const BYTE b : bytes) {
        hash = (hash ^ b) * 1099511628211u;
    }
    return hash;
}

TEST(GifWriter, PicturesGiveTheirExactBytes) {
    TempFolder dir;
    struct Case {
        const char* name;
        int width;
        int height;
        std::vector<int> topDownIndices;
        std::vector<BYTE> data;    // sub-blocks and terminator
        std::uint64_t digest = 0;  // instead of data: the whole file's
    };
    const Case cases[] = {
        // Codes 256, 0, 258, 0, 257 at 9 bits.
        {"4 x 1 zeros", 4, 1, {0, 0, 0, 0}, {0x06, 0x00, 0x01, 0x08, 0x04, 0x10, 0x10, 0x00}},
        // Top line first: codes 256, 0, 1, 1, 0, 257.
        {"2 x 2", 2, 2, {0, 1, 1, 0}, {0x07, 0x00, 0x01, 0x04, 0x08, 0x00, 0x20, 0x20, 0x00}},
        // Without pixels: the clear code and the end code only.
        {"0 x 3", 0, 3, {}, {0x03, 0x00, 0x03, 0x02, 0x00}},
        // The code table fills some five times: where it counts as full and how a string is
        // looked up in it decide every later byte. giflib reads the indices back.
        {"160 x 120 noise", 160, 120, NoiseIndices(160, 120), {}, 1329484557187802577u},
    };
    const std::vector<BYTE> colors = SpreadColors(2);
    for (const Case& c : cases) {
        CGifImageImpl image("");
        image.Create(c.width, c.height, 8, COLOR_TYPE_PALETTE);  // the stride: 0 for width 0
        ASSERT_TRUE(image.lpbi) << c.name;
        image.SetPaletteRGB(2, colors.data());
        for (std::size_t i = 0; i < c.topDownIndices.size(); ++i) {
            const int x = static_cast<int>(i) % c.width;
            const int y = c.height - 1 - static_cast<int>(i) / c.width;
            image.SetIndex(x, y, c.topDownIndices[i]);
        }
        const std::string path = dir / "picture.gif";
        ASSERT_EQ(image.SaveFile(path.c_str()), 1) << c.name;
        if (c.digest != 0) {
            EXPECT_EQ(Digest(FileBytes(path)), c.digest) << c.name;
            const giftest::Picture giflib = giftest::ReadGiflib(path);
            ASSERT_EQ(giflib.result, 1) << c.name;
            EXPECT_EQ(giflib.pixels,
                      std::vector<BYTE>(c.topDownIndices.begin(), c.topDownIndices.end()))
                << c.name;
            continue;
        }
        std::vector<BYTE> expected = GifFileStart(c.width, c.height, colors);
        expected.insert(expected.end(), c.data.begin(), c.data.end());
        expected.push_back(0x3B);
        EXPECT_EQ(FileBytes(path), expected) << c.name;
    }
}

// The data sub-blocks after the minimum code size byte: their lengths, up to the terminator.
std::vector<int> SubBlockLengths(const std::vector<BYTE>& file) {
    std::vector<int> lengths;
    std::size_t pos = 6 + 7 + 768 + 10 + 1;
    while (pos < file.size() && file[pos] != 0) {
        lengths.push_back(file[pos]);
        pos += 1 + file[pos];
    }
    return lengths;
}

TEST(GifWriter, GiflibReadsBackTheIndicesAndPalette) {
    TempFolder dir;
    struct Case {
        const char* name;
        int width;
        int height;
        int depth;
        int colors;
        int paletteEntries;  // 0: none, the block's own table
    };
    const Case cases[] = {
        {"1-bit", 37, 11, 1, 2, 2},
        {"2-bit, odd width", 61, 9, 2, 4, 4},
        {"4-bit, palette smaller than the depth", 45, 30, 4, 16, 10},
        {"8-bit", 320, 200, 8, 256, 256},
        // Random pixels fill the 4096 codes many times over: the table is cleared each time.
        {"8-bit noise, table full", 500, 400, 8, 256, 256},
        {"8-bit without palette", 40, 30, 8, 256, 0},
        {"1 x 1", 1, 1, 8, 1, 3},
    };
    for (const Case& c : cases) {
        auto image =
            IndexPicture<CGifImageImpl>(c.width, c.height, c.depth, c.colors, c.paletteEntries);
        ASSERT_TRUE(image) << c.name;
        if (std::string(c.name).find("noise") != std::string::npos) {
            for (int y = 0; y < c.height; ++y) {
                for (int x = 0; x < c.width; ++x) {
                    image->SetIndex(x, y, NoiseIndex(x, y));
                }
            }
        }
        const std::string path = dir / "picture.gif";
        ASSERT_EQ(image->SaveFile(path.c_str()), 1) << c.name;

        const giftest::Picture giflib = giftest::ReadGiflib(path);
        ASSERT_EQ(giflib.result, 1) << c.name;
        EXPECT_EQ(giflib.width, c.width) << c.name;
        EXPECT_EQ(giflib.height, c.height) << c.name;
        EXPECT_EQ(giflib.pixels, Indices(*image)) << c.name;
        ASSERT_EQ(giflib.palette.size(), 256u) << c.name;
        for (int i = 0; i < 256; ++i) {
            BYTE r = 0, g = 0, b = 0;
            if (c.paletteEntries > 0) {
                image->imagePalette->GetEntry(i, &r, &g, &b);  // black beyond the entries
            } else {
                const auto* table = reinterpret_cast<const RGBQUAD*>(image->lpbi + 1);
                r = table[i].rgbRed;
                g = table[i].rgbGreen;
                b = table[i].rgbBlue;
            }
            EXPECT_EQ(giflib.palette[i], (giftest::Rgb{r, g, b})) << c.name << ", entry " << i;
        }

        const std::vector<int> lengths = SubBlockLengths(FileBytes(path));
        ASSERT_FALSE(lengths.empty()) << c.name;
        for (std::size_t i = 0; i + 1 < lengths.size(); ++i) {
            ASSERT_EQ(lengths[i], 254) << c.name << ", sub-block " << i;
        }
        EXPECT_LE(lengths.back(), 254) << c.name;
    }
}

TEST(GifWriter, RefusesWhatItCannotWriteWithItsMessage) {
    TempFolder dir;
    auto deep = ColorPicture<CGifImageImpl>(8, 8, 24);
    auto indexed = IndexPicture<CGifImageImpl>(8, 8, 8, 4, 4);
    struct Case {
        const char* name;
        CImageImpl* image;
        std::string path;
        const char* message;
    };
    const Case cases[] = {
        {"24 bits", deep.get(), dir / "deep.gif", "GIF Images must be 8 bit or less"},
        {"no folder", indexed.get(), dir / "missing/x.gif", "Can't open GIF for writing"},
    };
    for (const Case& c : cases) {
        MessageLog log;
        EXPECT_EQ(c.image->SaveFile(c.path.c_str()), 0) << c.name;
        EXPECT_EQ(log.messages, std::vector<std::string>{c.message}) << c.name;
    }
    EXPECT_TRUE(dir.Names().empty());
}

// ---- PNG ------------------------------------------------------------------------------------

// A 24-bit picture as our reader makes it from a PNG file of colour type 2 or 6 (transparency
// composited away); paletteEntries above 0 give the file a suggested palette, which makes the
// picture's colour type 3.
std::unique_ptr<CPngImageImpl> ColorPictureReadFromPng(const std::string& path, int fileColorType,
                                                       int paletteEntries) {
    PngPicture file = MakePngPicture(53, 31, 8, fileColorType, false);
    if (paletteEntries > 0) {
        file.palette = SpreadColors(paletteEntries);
    }
    auto image = std::make_unique<CPngImageImpl>(path.c_str());
    if (!WritePng(path, file) || image->ReadFile("") != 1 || image->depth != 24)
        return nullptr;
    return image;
}

TEST(PngWriter, LibpngReadsBackThePixels) {
    TempFolder dir;
    struct Case {
        const char* name;
        int depth;
        int paletteEntries;  // 0: grey, no palette; -1: colour
        int colorType;       // of the file
        int bitDepth;
        int readFrom = -1;          // 24 bits: read from a PNG file of this colour type
        int pictureColorType = -1;  // the picture's, when read
    };
    const Case cases[] = {
        {"1-bit palette", 1, 2, PNG_COLOR_TYPE_PALETTE, 1},
        {"2-bit palette", 2, 4, PNG_COLOR_TYPE_PALETTE, 2},
        {"4-bit palette of 5 entries", 4, 5, PNG_COLOR_TYPE_PALETTE, 4},
        {"8-bit palette", 8, 256, PNG_COLOR_TYPE_PALETTE, 8},
        {"2-bit grey", 2, 0, PNG_COLOR_TYPE_GRAY, 2},
        {"8-bit grey", 8, 0, PNG_COLOR_TYPE_GRAY, 8},
        {"24-bit", 24, -1, PNG_COLOR_TYPE_RGB, 8},
        // Colour type 2 whatever the picture's: alpha and palette bits are the reader's.
        {"24-bit read from colour type 6", 24, -1, PNG_COLOR_TYPE_RGB, 8, PNG_COLOR_TYPE_RGB_ALPHA,
         COLOR_TYPE_RGB | COLOR_MASK_ALPHA},
        {"24-bit read from colour type 2 with PLTE", 24, 20, PNG_COLOR_TYPE_RGB, 8,
         PNG_COLOR_TYPE_RGB, COLOR_TYPE_PALETTE | COLOR_MASK_COLOR},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CPngImageImpl> image =
            c.readFrom >= 0
                ? ColorPictureReadFromPng(dir / "source.png", c.readFrom, c.paletteEntries)
            : c.depth == 24
                ? ColorPicture<CPngImageImpl>(53, 31, 24)
                : IndexPicture<CPngImageImpl>(53, 31, c.depth, 1 << c.depth, c.paletteEntries);
        ASSERT_TRUE(image) << c.name;
        if (c.readFrom >= 0) {
            ASSERT_EQ(image->colorType, c.pictureColorType) << c.name;
        }
        image->transparentIndex = 1;  // never written
        const std::string path = dir / "picture.png";
        ASSERT_EQ(image->SaveFile(path.c_str()), 1) << c.name;

        const PngReference png = DecodePngReference(path);
        ASSERT_TRUE(png.ok) << c.name;
        EXPECT_EQ(png.colorType, c.colorType) << c.name;
        EXPECT_EQ(png.bitDepth, c.bitDepth) << c.name;
        // The reference composites no transparency into these: rows as the file holds them.
        std::vector<BYTE> expected;
        if (c.depth == 24) {
            expected = ExpectedRgb(*image);
        } else {
            for (int y = image->height - 1; y >= 0; --y) {
                const BYTE* row = image->bits + static_cast<std::size_t>(y) * image->effWidth;
                expected.insert(expected.end(), row, row + png.rowBytes);
            }
        }
        EXPECT_EQ(png.pixels, expected) << c.name;
        if (c.paletteEntries > 0) {
            std::vector<BYTE> plte = SpreadColors(c.paletteEntries);
            plte.resize(3u << std::min(c.depth, 8), 0);
            EXPECT_EQ(png.palette, plte) << c.name;
        } else {
            EXPECT_TRUE(png.palette.empty()) << c.name;
        }
    }
}

TEST(PngWriter, RefusesSixteenAndThirtyTwoBitsWithoutLeavingAFile) {
    TempFolder dir;
    for (int depth : {16, 32}) {
        auto image = ColorPicture<CPngImageImpl>(9, 9, depth);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->SaveFile((dir / "deep.png").c_str()), 0) << depth;
        EXPECT_TRUE(dir.Names().empty()) << depth;
    }
}

// ---- JPEG -----------------------------------------------------------------------------------

TEST(JpegWriter, DecodesCloseToTheSourceAtEveryDepth) {
    TempFolder dir;
    struct Case {
        const char* name;
        std::unique_ptr<CJpgImageImpl> image;
    };
    std::vector<Case> cases;
    cases.push_back({"24 bits", ColorPicture<CJpgImageImpl>(256, 192, 24)});
    cases.push_back({"32 bits", ColorPicture<CJpgImageImpl>(256, 192, 32)});
    cases.push_back({"16 bits", ColorPicture<CJpgImageImpl>(255, 191, 16)});
    // Grey levels of the pattern through a palette, and through the block's own grey table.
    for (int depth : {8, 4}) {
        auto image = std::make_unique<CJpgImageImpl>("");
        ASSERT_NE(image->Create(200, 150, depth, COLOR_TYPE_PALETTE), 0);
        image->SetGrayPalette(1 << depth);
        for (int y = 0; y < 150; ++y) {
            for (int x = 0; x < 200; ++x) {
                image->SetIndex(x, 149 - y, Photograph(x, y, 1) >> (8 - depth));
            }
        }
        cases.push_back(
            {depth == 8 ? "8-bit grey palette" : "4-bit grey palette", std::move(image)});
    }
    for (Case& c : cases) {
        ASSERT_TRUE(c.image) << c.name;
        const std::string path = dir / "picture.jpg";
        ASSERT_EQ(c.image->SaveFile(path.c_str()), 1) << c.name;
        const JpegRgb decoded = DecodeJpegRgb(path);
        ASSERT_TRUE(decoded.ok) << c.name;
        ASSERT_EQ(decoded.width, c.image->width) << c.name;
        ASSERT_EQ(decoded.height, c.image->height) << c.name;
        EXPECT_GT(Psnr(decoded.pixels, ExpectedRgb(*c.image)), 35.0) << c.name;
    }
}

// Quality 75, baseline and the library's defaults otherwise: the same bytes as a bare libjpeg loop
// with those settings on the same red-green-blue rows.
TEST(JpegWriter, WritesWhatTheBareLibraryWritesAtQuality75) {
    TempFolder dir;
    const int width = 97, height = 61;
    CJpgImageImpl image("");
    ASSERT_NE(image.Create(width, height, 24, COLOR_TYPE_RGB), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.SetColor(x, height - 1 - y, PatternSample(x, y, 0), PatternSample(x, y, 1),
                           PatternSample(x, y, 2));
        }
    }
    ASSERT_EQ(image.SaveFile((dir / "ours.jpg").c_str()), 1);
    JpegPicture bare;
    bare.width = width;
    bare.height = height;
    bare.quality = 75;
    ASSERT_TRUE(WriteJpeg(dir / "bare.jpg", bare));
    EXPECT_EQ(ReadFile(dir / "ours.jpg"), ReadFile(dir / "bare.jpg"));
}

TEST(JpegWriter, PaletteAndBlueGreenRedPixelsKeepTheirColors) {
    TempFolder dir;
    CJpgImageImpl palette("");
    ASSERT_NE(palette.Create(16, 16, 8, COLOR_TYPE_PALETTE), 0);
    std::vector<BYTE> rgb(3 * 8, 200);
    rgb[15] = 10;
    rgb[16] = 20;
    rgb[17] = 30;
    palette.SetPaletteRGB(8, rgb.data());
    std::memset(palette.bits, 5, static_cast<std::size_t>(palette.effWidth) * 16);

    CJpgImageImpl blue("");
    ASSERT_NE(blue.Create(16, 16, 24, COLOR_TYPE_RGB), 0);
    for (int i = 0; i < 16 * 16; ++i) {
        blue.SetColor(i % 16, i / 16, 0, 0, 255);
    }
    struct Case {
        const char* name;
        CJpgImageImpl* image;
        int r, g, b;
    };
    const Case cases[] = {{"palette entry 5", &palette, 10, 20, 30}, {"blue", &blue, 0, 0, 255}};
    for (const Case& c : cases) {
        const std::string path = dir / "uniform.jpg";
        ASSERT_EQ(c.image->SaveFile(path.c_str()), 1) << c.name;
        const JpegRgb decoded = DecodeJpegRgb(path);
        ASSERT_TRUE(decoded.ok) << c.name;
        for (std::size_t i = 0; i < decoded.pixels.size(); i += 3) {
            ASSERT_NEAR(decoded.pixels[i], c.r, 4) << c.name;
            ASSERT_NEAR(decoded.pixels[i + 1], c.g, 4) << c.name;
            ASSERT_NEAR(decoded.pixels[i + 2], c.b, 4) << c.name;
        }
    }
}

TEST(JpegWriter, LibraryErrorReturnsZeroWithoutEndingTheProcess) {
    TempFolder dir;
    CJpgImageImpl empty("");
    empty.Create(0, 5, 24, COLOR_TYPE_RGB);
    ASSERT_TRUE(empty.lpbi);
    EXPECT_EQ(empty.SaveFile((dir / "empty.jpg").c_str()), 0);
    auto image = ColorPicture<CJpgImageImpl>(8, 8, 24);
    EXPECT_EQ(image->SaveFile((dir / "missing/x.jpg").c_str()), 0);
    EXPECT_TRUE(dir.Names().empty());
}

}  // namespace
