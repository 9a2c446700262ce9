// Test and benchmark pictures written with libpng and libjpeg directly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A PNG file as libpng takes it: rows top line first, packed, red-green-blue, 16-bit samples
// big-endian.
struct PngPicture {
    int width = 0;
    int height = 0;
    int bitDepth = 8;
    int colorType = 0;
    bool interlaced = false;
    std::vector<std::uint8_t> palette;       // PLTE as red-green-blue triples; none when empty
    std::vector<std::uint8_t> paletteAlpha;  // tRNS of a palette file; none when empty
    bool hasTransparentColor = false;        // tRNS of a grey or colour file
    std::uint16_t transparentGray = 0;
    std::uint16_t transparentRgb[3] = {0, 0, 0};
    double gamma = 0;             // gAMA when above 0
    bool srgb = false;            // sRGB
    bool chromaticities = false;  // cHRM with the sRGB primaries and white point
    std::vector<std::vector<std::uint8_t>> rows;
};

// Samples a pixel of that PNG colour type holds.
int PngChannels(int colorType);

// A picture of the given kind whose samples vary over the whole range (alpha from fully
// transparent to opaque, every palette index in use); palette files get 2^bitDepth entries.
PngPicture MakePngPicture(int width, int height, int bitDepth, int colorType, bool interlaced);
bool WritePng(const std::string& path, const PngPicture& picture);

// A JPEG file of smooth gradients with fine detail, as a photograph would have.
struct JpegPicture {
    int width = 0;
    int height = 0;
    int components = 3;       // 1 grey, 3 colour, 4 CMYK of the colour pattern
    bool ycck = false;        // store four components as YCCK
    bool adobeMarker = true;  // four components: Adobe's marker, and the samples inverted
    bool progressive = false;
    int quality = 90;
    std::vector<std::uint8_t> app1;  // an APP1 marker's data (an Exif block); none when empty
};
bool WriteJpeg(const std::string& path, const JpegPicture& picture);

// One sample of the photograph-like test pattern, 0 to 255.
std::uint8_t PatternSample(int x, int y, int channel);
// The pattern's colour (channels 0 to 2) as cyan, magenta, yellow and black with all the black
// taken out, inverted as in Adobe's files when asked.
void PatternCmyk(int x, int y, bool inverted, std::uint8_t cmyk[4]);

// A whole, valid BMP file of one white pixel: what a reader of another format must refuse.
std::string OnePixelBmpFile();

// Number of file descriptors the process holds open.
int OpenFileCount();
// Number of threads the process runs.
int ThreadCount();
