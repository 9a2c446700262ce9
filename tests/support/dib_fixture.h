// Tiny hand-made DIBs for the rasterizer tests: pictures written as rows of letters, each letter
// a colour, encoded in any depth and compression; surfaces read back as rows of letters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/dib_types.h"
#include "platform/gdi/surface.h"

namespace dibtest {

// Letter colours (0xRRGGBB). A to F have channels of 0 or 255 only, so every format holds them
// exactly; G to L are any colours. None is black or white, the backgrounds of the tests.
std::uint32_t LetterColor(char letter);
inline constexpr std::uint32_t kBackground = 0x777777;

// Rows top-down, one letter a pixel; '.' marks pixels of the surface's background.
using Picture = std::vector<std::string>;

struct Format {
    const char* name;
    int depth;
    DWORD compression;
    DWORD masks[3];  // BI_BITFIELDS only: red, green, blue
};

// A DIB as the drawing calls take it: header and colour table (or masks) in one exactly sized
// block, the pixel bits in another, so that the sanitizers see any read past either.
struct Dib {
    std::vector<std::uint8_t> header;
    std::vector<std::uint8_t> bits;

    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(header.data()); }
    BITMAPINFOHEADER& Header() { return *reinterpret_cast<BITMAPINFOHEADER*>(header.data()); }
};

enum class Table { Rgb, PaletteWords };

// Encodes `picture` (letter index = letter - 'A') in `format`. With Table::PaletteWords the table
// holds word 15 - i for index i, to be drawn through PaletteForWords() selected in the DC.
Dib MakeDib(const Picture& picture, const Format& format, bool topDown, Table table = Table::Rgb);

// A 16-entry logical palette whose entry 15 - i has the colour of letter 'A' + i.
HPALETTE PaletteForWords();

// Encodes rows of palette indices (memory order, bottom row first) as BI_RLE8 or BI_RLE4 codes:
// runs of equal indices as encoded runs, the rest as literal runs where three or more pixels
// allow it, an end-of-line after each row and an end-of-bitmap at the end.
std::vector<std::uint8_t> EncodeRle(const std::vector<std::vector<int>>& rows, bool rle4);

// A bottom-up (positive height) or top-down header with the fields a DIB needs; biSizeImage,
// biClrUsed and the rest zero.
BITMAPINFOHEADER MakeHeader(int width, int height, int depth, DWORD compression);

// Header and table block of a depth 8 or 4 DIB with `colours` RGB entries (0xRRGGBB) and the
// given header fields; bits supplied by the caller.
Dib MakeRawDib(int width, int height, int depth, DWORD compression,
               const std::vector<std::uint32_t>& colors, std::vector<std::uint8_t> bits);

// The surface read back as letters: '.' for kBackground, '?' for any other colour, and
// 'k'/'w' for black and white.
Picture Read(const Surface& surface);
Surface MakeSurface(int width, int height, std::uint32_t color = kBackground);

}  // namespace dibtest
