// Reference pictures from the libraries alone, to hold our readers against.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CImageImpl;

// A PNG's samples read by a bare libpng read without transformations, and the picture the reader
// should store made from them here: palette indices and grey levels as they are, 16-bit samples
// cut to their high byte, every transparency (alpha, tRNS) blended in plain arithmetic over red
// 31, green 127, blue 255 (grey 0), whatever the file says of its gamma or colour space.
struct PngReference {
    bool ok = false;
    int width = 0;
    int height = 0;
    int bitDepth = 0;
    int colorType = 0;
    std::size_t rowBytes = 0;           // of a stored row
    std::vector<std::uint8_t> pixels;   // stored rows top line first, colour as red-green-blue
    std::vector<std::uint8_t> blended;  // per byte of pixels: blended from a partial alpha
    std::vector<std::uint8_t> palette;  // PLTE as red-green-blue triples, blended with tRNS alpha
    std::vector<std::uint8_t> paletteBlended;  // per byte of palette: blended from a partial alpha
};
PngReference DecodePngReference(const std::string& path);

// The checks that make "reads to the reference picture" for a PNG: shape, palette and every
// row byte, a blended one within 1 (empty when they agree, else what differs first).
std::string DiffersFromPngReference(CImageImpl& image, const PngReference& reference);

// A JPEG decoded by djpeg: "-colors 128" for colour files, plain for grey ones and for CMYK and
// YCCK files, which djpeg turns into RGB itself as Adobe's inverted CMYK.
struct JpegReference {
    // kUnsupportedColors: CMYK without Adobe's marker, whose samples djpeg takes as inverted
    // all the same; nothing to hold the reader against.
    enum class Status { kDecoded, kRefused, kUnsupportedColors };
    Status status = Status::kRefused;
    int width = 0;
    int height = 0;
    int channels = 0;                  // 1 grey, 3 colour
    bool fromCmyk = false;             // CMYK or YCCK, not quantised
    std::vector<std::uint8_t> pixels;  // rows top line first
};
JpegReference DecodeJpegReference(const std::string& path, const std::string& workDir);

// Pixel-for-pixel comparison of a read JPEG with djpeg's colours (empty when equal).
std::string DiffersFromJpegReference(CImageImpl& image, const JpegReference& reference);

// A JPEG decoded by a bare libjpeg read into red-green-blue rows (grey files as three equal
// samples). ok false when the library refuses the file.
struct JpegRgb {
    bool ok = false;
    int width = 0;
    int height = 0;
    int components = 0;                // of the file: 1 grey, 3 colour
    std::vector<std::uint8_t> pixels;  // rows top line first, red-green-blue
};
JpegRgb DecodeJpegRgb(const std::string& path);
