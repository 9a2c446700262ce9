// GIF test helpers: our reader and giflib read into one picture record, GIF files built byte by
// byte with an LZW encoder whose clear codes and code stream the tests control, and files written
// by giflib's encoder.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/base/win_types.h"

class CImageImpl;

namespace giftest {

using Rgb = std::array<BYTE, 3>;

// A decoded first image: what our reader left in the image, or what giflib decoded.
struct Picture {
    int result = 0;         // ReadFile's result; for giflib 1 when the first image decoded whole
    bool hasBlock = false;  // the image holds a pixel block
    int width = 0;
    int height = 0;
    int colorType = 0;
    int transparent = -1;
    std::vector<Rgb> palette;  // empty when there is none
    std::vector<BYTE> pixels;  // width × height indices, top row first
};

// What image holds after a read that gave result (pixels of 8-bit pictures only).
Picture PictureOf(CImageImpl& image, int result);
Picture ReadOurs(const std::string& path);
Picture ReadOurs(const std::vector<BYTE>& file);
Picture ReadGiflib(const std::string& path);

// giflib's picture as our reader gives it: the palette prepared for transparent drawing.
Picture AsOursShouldRead(const Picture& giflib);
// The palette rules for a transparent index: the transparent entry black, white everywhere beyond
// the table (or on entry 255 of a full table without white), and pure black and pure white both
// present.
std::vector<Rgb> TransparentPalette(const std::vector<Rgb>& table, int transparent);

// Empty when equal, else a description of the first difference.
std::string Difference(const Picture& ours, const Picture& expected);

// Indices below colours: smooth bands with noise, so that strings of every length occur.
std::vector<BYTE> NoisyPixels(int width, int height, int colors, unsigned seed = 1);
// count grey levels from black to white.
std::vector<Rgb> GreyTable(int count);

// Rows from the top in the order the image data carries them (the four passes when interlaced).
std::vector<int> StreamRowOrder(int height, bool interlaced);

// The picture's lines in the order the image data carries them.
std::vector<BYTE> InStreamOrder(const std::vector<BYTE>& pixels, int width, int height,
                                bool interlaced);
// How many pixels equal the source's before the rest is all zero (both in the same order); -1 when
// the pixels are not such a prefix.
int DecodedPrefix(const std::vector<BYTE>& pixels, const std::vector<BYTE>& source);

std::string TempPath(const std::string& name);
void WriteBytes(const std::string& path, const std::vector<BYTE>& bytes);

// LZW code streams.
struct LzwOptions {
    bool initialClear = true;
    bool endCode = true;
    // A clear code once the table holds this many codes; 0: when it is full (4096 codes).
    int clearAt = 0;
    // When the table is full, go on with 12-bit codes and no new entries instead of clearing.
    bool deferredClear = false;
};
std::vector<int> LzwCodes(const std::vector<BYTE>& pixels, int minCodeSize,
                          const LzwOptions& options = {});
// Packs codes least significant bit first, widening the codes as a decoder's table grows.
std::vector<BYTE> PackCodes(const std::vector<int>& codes, int minCodeSize);
std::vector<BYTE> LzwData(const std::vector<BYTE>& pixels, int minCodeSize,
                          const LzwOptions& options = {});

// A GIF file, block by block.
class GifBuilder {
public:
    // Screen descriptor; a global colour table when table is not empty (padded to a power of 2).
    GifBuilder& Header(int width, int height, const std::vector<Rgb>& table = {},
                       const char* signature = "GIF89a");
    GifBuilder& GraphicControl(int transparent, int blockSize = 4);
    GifBuilder& Extension(int label, const std::vector<std::vector<BYTE>>& subBlocks);
    GifBuilder& Descriptor(int width, int height, bool interlaced = false,
                           const std::vector<Rgb>& localTable = {});
    // Minimum code size, the data in sub-blocks of blockSize bytes, the terminator when asked.
    GifBuilder& Data(int minCodeSize, const std::vector<BYTE>& data, std::size_t blockSize = 255,
                     bool terminator = true);
    GifBuilder& Bytes(const std::vector<BYTE>& bytes);
    GifBuilder& Trailer();

    std::vector<BYTE> bytes;

private:
    void Table(const std::vector<Rgb>& table);
};

// Colour table flag and size bits for a table of count entries.
int TableBits(std::size_t count);

// A file written by giflib's encoder: one image, lines given top row first.
struct GiflibImage {
    int width = 0;
    int height = 0;
    std::vector<Rgb> globalTable;
    std::vector<Rgb> localTable;
    bool interlaced = false;
    int transparent = -1;
    std::vector<BYTE> pixels;
};
bool WriteGiflib(const std::string& path, const std::vector<GiflibImage>& images);

}  // namespace giftest
