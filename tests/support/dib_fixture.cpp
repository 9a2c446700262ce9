/*
 * Builds device-independent bitmaps for the drawing tests from pictures written as strings, one
 * letter per pixel, and reads rendered surfaces back into those letters. Each letter from A to L
 * maps to a fixed colour. MakeDib turns a picture into a header block (the info header plus a
 * colour table or bit masks) and pixel bits in the requested depth and compression, and RLE
 * formats go through EncodeRle. Read maps surface pixels back to letters so a test can compare
 * strings. PaletteForWords and the word colour table use the same reversed order, so palette-index
 * bitmaps render the letter colours.
 */
#include "support/dib_fixture.h"

#include <cstring>

#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"

namespace dibtest {

namespace {

// Letter A is index 0, and each colour is written as 0xRRGGBB. Every index below is the letter
// minus 'A'.
constexpr std::uint32_t kLetterColors[] = {
    0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF,  // A-F
    0x123456, 0x9ABCDE, 0x808000, 0x204080, 0xC0C0C0, 0x0F1E2D,  // G-L
};
constexpr int kLetters = sizeof(kLetterColors) / sizeof(kLetterColors[0]);

// Writes little-endian values into an already sized buffer, so at must leave room for 2 or 4
// bytes.
void Put16(std::vector<std::uint8_t>& v, std::size_t at, std::uint32_t value) {
    v[at] = static_cast<std::uint8_t>(value);
    v[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(std::vector<std::uint8_t>& v, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        v[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A channel of 0 or 255 in a masked format: none or all of the mask's bits.
std::uint32_t MaskedPixel(std::uint32_t rgb, const DWORD masks[3]) {
    // Channel 0 is red (bits 16-23), channel 1 is green and channel 2 is blue, matching the red,
    // green, blue order of the masks. Any channel value other than 0 or 255 cannot be stored
    // exactly, and it fails the test.
    std::uint32_t pixel = 0;
    for (int c = 0; c < 3; ++c) {
        const std::uint32_t value = (rgb >> (16 - 8 * c)) & 0xFF;
        if (value == 0xFF) {
            pixel |= masks[c];
        } else if (value != 0) {
            ADD_FAILURE() << "colour not exact in a masked format";
        }
    }
    return pixel;
}

std::vector<std::uint8_t> HeaderBlock(const BITMAPINFOHEADER& h, std::size_t tableBytes) {
    // The table bytes after the header start at zero, and MakeDib or MakeRawDib fills them in.
    std::vector<std::uint8_t> block(sizeof(h) + tableBytes);
    std::memcpy(block.data(), &h, sizeof(h));
    return block;
}

void EmitLiteral(std::vector<std::uint8_t>& out, const std::vector<int>& px, bool rle4) {
    // An absolute run is a 0 byte, then the pixel count, then the pixels, and it must end on a
    // 16-bit boundary, so an odd byte count gets one pad byte. In RLE4 two pixels share a byte,
    // high nibble first: 5 pixels take 3 bytes plus a pad, and the last low nibble is 0.
    out.push_back(0);
    out.push_back(static_cast<std::uint8_t>(px.size()));
    std::size_t bytes = 0;
    if (rle4) {
        for (std::size_t i = 0; i < px.size(); i += 2) {
            const int lo = i + 1 < px.size() ? px[i + 1] : 0;
            out.push_back(static_cast<std::uint8_t>(px[i] << 4 | lo));
            ++bytes;
        }
    } else {
        for (int p : px)
            out.push_back(static_cast<std::uint8_t>(p));
        bytes = px.size();
    }
    if (bytes % 2)
        out.push_back(0);
}

}  // namespace

BITMAPINFOHEADER MakeHeader(int width, int height, int depth, DWORD compression) {
    BITMAPINFOHEADER h{};
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(depth);
    h.biCompression = compression;
    return h;
}

std::uint32_t LetterColor(char letter) {
    const int i = letter - 'A';
    if (i < 0 || i >= kLetters) {
        ADD_FAILURE() << "no colour for letter " << letter;
        return 0;
    }
    return kLetterColors[i];
}

HPALETTE PaletteForWords() {
    // A LOGPALETTE is two WORDs followed by the entries.
    std::vector<std::uint8_t> buffer(4 + 16 * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(buffer.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 16;
    for (int i = 0; i < 16; ++i) {
        const std::uint32_t c = i < kLetters ? kLetterColors[i] : 0;
        // Entry 15 - i holds the colour of letter i, mirroring the word table in MakeDib, which
        // stores 15 - i for index i. A palette-index bitmap therefore resolves index i to letter
        // i's colour, while reading the indices directly would show other letters.
        lp->palPalEntry[15 - i] = PALETTEENTRY{static_cast<BYTE>(c >> 16),
                                               static_cast<BYTE>(c >> 8), static_cast<BYTE>(c), 0};
    }
    return CreatePalette(lp);
}

std::vector<std::uint8_t> EncodeRle(const std::vector<std::vector<int>>& rows, bool rle4) {
    std::vector<std::uint8_t> out;
    for (const auto& row : rows) {
        std::size_t i = 0;
        std::vector<int> literal;
        auto flush = [&] {
            // Absolute mode needs at least 3 pixels, because a 0 followed by 0, 1 or 2 is an
            // escape. One or two stray pixels therefore become runs of length 1.
            if (literal.size() >= 3) {
                EmitLiteral(out, literal, rle4);
            } else {
                for (int p : literal) {
                    out.push_back(1);
                    out.push_back(static_cast<std::uint8_t>(rle4 ? (p << 4 | p) : p));
                }
            }
            literal.clear();
        };
        while (i < row.size()) {
            std::size_t run = 1;
            // Counts equal neighbours. In RLE4 the value byte of a run repeats the index in both
            // nibbles.
            while (i + run < row.size() && row[i + run] == row[i])
                ++run;
            if (run >= 2) {
                flush();
                out.push_back(static_cast<std::uint8_t>(run));
                out.push_back(static_cast<std::uint8_t>(rle4 ? (row[i] << 4 | row[i]) : row[i]));
            } else {
                literal.push_back(row[i]);
            }
            i += run;
        }
        flush();
        // A 0,0 pair ends each row, and a 0,1 pair ends the bitmap.
        out.push_back(0);
        out.push_back(0);
    }
    out.push_back(0);
    out.push_back(1);
    return out;
}

Dib MakeDib(const Picture& picture, const Format& format, bool topDown, Table table) {
    // picture[0] is read, so the picture needs at least one row, and each row must be as wide as
    // the first. Rows are given top line first.
    const int height = static_cast<int>(picture.size());
    const int width = static_cast<int>(picture[0].size());
    const int depth = format.depth;
    BITMAPINFOHEADER h = MakeHeader(width, topDown ? -height : height, depth, format.compression);
    Dib dib;
    std::size_t tableBytes = 0;
    if (depth <= 8) {
        // Indexed formats always carry a full table of 2^depth entries, at 4 bytes each as RGBQUAD
        // or 2 bytes each as palette indices.
        h.biClrUsed = 1u << depth;
        tableBytes = h.biClrUsed * (table == Table::Rgb ? 4 : 2);
    } else if (format.compression == BI_BITFIELDS) {
        // BI_BITFIELDS adds the three masks, which take 12 bytes.
        tableBytes = 12;
    }
    // Memory rows: bottom-up unless topDown.
    std::vector<std::string> memRows(picture.rbegin(), picture.rend());
    if (topDown)
        memRows = picture;
    // Rows are padded to a multiple of 4 bytes. Width 5 at 4 bits is 20 bits, and (20 + 31) / 32 =
    // 1 word, so 4 bytes. Width 3 at 24 bits is 72 bits, 3 words, so 12 bytes.
    const std::size_t stride = ((static_cast<std::size_t>(width) * depth + 31) / 32) * 4;
    if (format.compression == BI_RLE8 || format.compression == BI_RLE4) {
        std::vector<std::vector<int>> rows;
        for (const auto& r : memRows) {
            std::vector<int> indices;
            for (char c : r)
                indices.push_back(c - 'A');
            rows.push_back(indices);
        }
        dib.bits = EncodeRle(rows, format.compression == BI_RLE4);
        dib.bits.shrink_to_fit();
    } else {
        dib.bits.assign(stride * height, 0);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const char letter = memRows[y][x];
                const std::size_t at = y * stride;
                const std::uint32_t rgb = LetterColor(letter);
                switch (depth) {
                    case 1:
                    case 2:
                    case 4:
                    case 8: {
                        // Indexed pixels pack from the most significant bits. At depth 4, x = 0
                        // shifts by 4 into the high nibble and x = 1 shifts by 0 into the low
                        // nibble.
                        const int bit = x * depth;
                        const int shift = 8 - depth - bit % 8;
                        dib.bits[at + bit / 8] |=
                            static_cast<std::uint8_t>((letter - 'A') << shift);
                        break;
                    }
                    case 16: {
                        static constexpr DWORD k555[3] = {0x7C00, 0x03E0, 0x001F};
                        // Without BI_BITFIELDS, a 16-bit bitmap uses 5-5-5 masks.
                        const DWORD* m = format.compression == BI_BITFIELDS ? format.masks : k555;
                        Put16(dib.bits, at + 2 * x, MaskedPixel(rgb, m));
                        break;
                    }
                    case 24:
                        // 24-bit pixels are stored as blue, green, red.
                        dib.bits[at + 3 * x] = static_cast<std::uint8_t>(rgb);
                        dib.bits[at + 3 * x + 1] = static_cast<std::uint8_t>(rgb >> 8);
                        dib.bits[at + 3 * x + 2] = static_cast<std::uint8_t>(rgb >> 16);
                        break;
                    case 32:
                        if (format.compression == BI_BITFIELDS) {
                            Put32(dib.bits, at + 4 * x, MaskedPixel(rgb, format.masks));
                        } else {
                            Put32(dib.bits, at + 4 * x, rgb | 0xA5000000);  // top byte ignored
                        }
                        break;
                }
            }
        }
    }
    // For RLE this is the encoded length, not the stride times the height.
    h.biSizeImage = static_cast<DWORD>(dib.bits.size());
    dib.header = HeaderBlock(h, tableBytes);
    if (depth <= 8) {
        for (std::uint32_t i = 0; i < h.biClrUsed; ++i) {
            if (table == Table::Rgb) {
                const std::uint32_t c = i < kLetters ? kLetterColors[i] : 0;
                Put32(dib.header, sizeof(h) + 4 * i, c);  // blue, green, red, 0
            } else {
                // Index i names palette entry 15 - i, which is where PaletteForWords put letter
                // i's colour.
                Put16(dib.header, sizeof(h) + 2 * i, 15 - i);
            }
        }
    } else if (format.compression == BI_BITFIELDS) {
        for (int c = 0; c < 3; ++c)
            Put32(dib.header, sizeof(h) + 4 * c, format.masks[c]);
    }
    return dib;
}

// Takes the header and bits exactly as given, with no check that sizes, depth and table agree. The
// colours go into the table as 0xRRGGBB words, which are stored as blue, green, red, 0.
Dib MakeRawDib(int width, int height, int depth, DWORD compression,
               const std::vector<std::uint32_t>& colors, std::vector<std::uint8_t> bits) {
    BITMAPINFOHEADER h = MakeHeader(width, height, depth, compression);
    h.biClrUsed = static_cast<DWORD>(colors.size());
    h.biSizeImage = static_cast<DWORD>(bits.size());
    Dib dib;
    dib.header = HeaderBlock(h, 4 * colors.size());
    for (std::size_t i = 0; i < colors.size(); ++i)
        Put32(dib.header, sizeof(h) + 4 * i, colors[i]);
    dib.bits = std::vector<std::uint8_t>(bits.begin(), bits.end());
    return dib;
}

Picture Read(const Surface& surface) {
    Picture rows;
    for (int y = 0; y < surface.height; ++y) {
        std::string row;
        for (int x = 0; x < surface.width; ++x) {
            const std::uint32_t p = surface.Row(y)[x];
            const std::uint32_t rgb = p & 0xFFFFFF;
            char c = '?';
            // Alpha is checked first, so a pixel that is not opaque shows as '!' whatever its
            // colour. A colour that matches nothing shows as '?'.
            if ((p >> 24) != 0xFF) {
                c = '!';  // the surface must stay opaque
            } else if (rgb == kBackground) {
                c = '.';
            } else if (rgb == 0) {
                c = 'k';
            } else if (rgb == 0xFFFFFF) {
                c = 'w';
            } else {
                for (int i = 0; i < kLetters; ++i) {
                    if (kLetterColors[i] == rgb)
                        c = static_cast<char>('A' + i);
                }
            }
            row += c;
        }
        rows.push_back(row);
    }
    return rows;
}

Surface MakeSurface(int width, int height, std::uint32_t color) {
    Surface s;
    s.Resize(width, height);
    // Every pixel is made opaque, so Read never reports '!' for areas left untouched.
    for (auto& p : s.pixels)
        p = 0xFF000000u | color;
    return s;
}

}  // namespace dibtest
