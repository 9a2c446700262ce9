// Reference pictures from the libraries alone, to hold our readers against.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CImageImpl;

// A PNG decoded by a bare libpng read with the reader's transformations (background compositing,
// 16-bit stripping) through png_read_image.
struct PngReference {
    bool ok = false;
    int width = 0;
    int height = 0;
    int bitDepth = 0;
    int colorType = 0;
    std::size_t rowBytes = 0;
    std::vector<std::uint8_t> pixels;   // rows top line first, colour as red-green-blue
    std::vector<std::uint8_t> palette;  // the file's PLTE as red-green-blue triples
};
PngReference DecodePngReference(const std::string& path);

// The checks that make "reads to the reference picture" for a PNG: shape, palette and every
// row byte (empty when they agree, else what differs first).
std::string DiffersFromPngReference(CImageImpl& image, const PngReference& reference);

// A JPEG decoded by djpeg: "-colors 128" for colour files, plain for grey ones.
struct JpegReference {
    enum class Status { kDecoded, kRefused, kUnsupportedColors };
    Status status = Status::kRefused;
    int width = 0;
    int height = 0;
    int channels = 0;                  // 1 grey, 3 colour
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
