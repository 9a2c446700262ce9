/*
 * Builds the pictures that tests and benchmarks read. MakePngPicture fills packed rows in memory,
 * using SampleFor for the values and PutSample for the bit layout. WritePng then hands those rows
 * to libpng through WriteRows, which holds the setjmp that libpng's errors return to. WriteJpeg
 * encodes the same photograph-like pattern with libjpeg, as grey, colour or CMYK. A fixed
 * one-pixel BMP and counts from /proc of open descriptors and threads serve leak checks.
 */
#include "codec_fixtures.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <thread>

#include <jpeglib.h>
#include <png.h>

namespace {

// A sample of maxValue + 1 levels; the last channel of a picture with alpha runs through fully
// transparent, half and opaque pixels.
unsigned SampleFor(int x, int y, int channel, bool alphaChannel, unsigned maxValue) {
    // Alpha takes four levels in turn along x + 2y: transparent, opaque, half and a fifth. At 8
    // bits these are 0, 255, 127 and 51.
    if (alphaChannel) {
        const unsigned pick = static_cast<unsigned>(x + 2 * y) % 4;
        return pick == 0 ? 0 : pick == 1 ? maxValue : pick == 2 ? maxValue / 2 : maxValue / 5;
    }
    // Only 8-bit samples use the smooth pattern. Other depths get a hash spread over every level,
    // so a 1-bit sample is 0 or 1.
    if (maxValue == 255) {
        return PatternSample(x, y, channel);
    }
    const unsigned long mixed = static_cast<unsigned long>(x) * 2654435761UL +
                                static_cast<unsigned long>(y) * 40503UL +
                                static_cast<unsigned long>(channel) * 977UL;
    return static_cast<unsigned>((mixed >> 7) % (maxValue + 1UL));
}

// The index counts samples, not bytes.
void PutSample(std::vector<std::uint8_t>& row, int index, int bitDepth, unsigned value) {
    if (bitDepth == 16) {
        // 16-bit samples are big-endian, so 0x1234 is stored as 0x12 then 0x34.
        row[2 * index] = static_cast<std::uint8_t>(value >> 8);
        row[2 * index + 1] = static_cast<std::uint8_t>(value);
    } else if (bitDepth == 8) {
        row[index] = static_cast<std::uint8_t>(value);
    } else {
        // Narrow samples fill each byte from its top bit. At 2 bits, index 5 lands in byte 1 with
        // shift 8 - 2*(1+1) = 4. The OR needs a row that starts zeroed, as MakePngPicture makes
        // it.
        const int perByte = 8 / bitDepth;
        const int shift = 8 - bitDepth * (index % perByte + 1);
        row[index / perByte] |= static_cast<std::uint8_t>(value << shift);
    }
}

// The handles live in WritePng's frame so they can be released whether WriteRows returns or libpng
// jumps out of it.
struct PngWriter {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
};

// Everything with a destructor lives in the caller: an error jumps back into this frame.
bool WriteRows(PngWriter& w, const PngPicture& p, std::vector<png_color>& plte,
               png_color_16& transparent) {
    // Reached again on a libpng error. Returning false lets WritePng still destroy the structs and
    // close the file.
    if (setjmp(png_jmpbuf(w.png)) != 0) {
        return false;
    }
    png_init_io(w.png, w.file);
    png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(p.width),
                 static_cast<png_uint_32>(p.height), p.bitDepth, p.colorType,
                 p.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!plte.empty()) {
        png_set_PLTE(w.png, w.info, plte.data(), static_cast<int>(plte.size()));
    }
    // A palette's alpha table wins over a single transparent colour when both are set.
    if (!p.paletteAlpha.empty()) {
        png_set_tRNS(w.png, w.info, p.paletteAlpha.data(), static_cast<int>(p.paletteAlpha.size()),
                     nullptr);
    } else if (p.hasTransparentColor) {
        png_set_tRNS(w.png, w.info, nullptr, 0, &transparent);
    }
    if (p.gamma > 0) {
        png_set_gAMA(w.png, w.info, p.gamma);
    }
    if (p.srgb) {
        png_set_sRGB(w.png, w.info, PNG_sRGB_INTENT_PERCEPTUAL);
    }
    if (p.chromaticities) {
        png_set_cHRM(w.png, w.info, 0.3127, 0.3290, 0.64, 0.33, 0.30, 0.60, 0.15, 0.06);
    }
    png_write_info(w.png, w.info);
    // For Adam7, libpng reports the number of passes. Each pass is given every full row, and
    // libpng picks out that pass's pixels.
    const int passes = p.interlaced ? png_set_interlace_handling(w.png) : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (const auto& row : p.rows) {
            png_write_row(w.png, row.data());
        }
    }
    png_write_end(w.png, w.info);
    return true;
}

}  // namespace

// Palette and grey pictures hold one sample per pixel.
int PngChannels(int colorType) {
    switch (colorType) {
        case PNG_COLOR_TYPE_RGB:
            return 3;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            return 2;
        case PNG_COLOR_TYPE_RGB_ALPHA:
            return 4;
        default:
            return 1;
    }
}

std::uint8_t PatternSample(int x, int y, int channel) {
    // Smooth waves of different frequency per channel plus a little fine-grained texture.
    const double fx = x * (0.011 + 0.004 * channel);
    const double fy = y * (0.017 - 0.003 * channel);
    const double wave = 0.5 + 0.35 * std::sin(fx + 1.3 * channel) * std::cos(fy) +
                        0.1 * std::sin(0.002 * (x + 1) * (y + 1));
    // The grain is 0 to 16 and is added on top of the wave scaled to 240.
    const unsigned grain =
        (static_cast<unsigned>(x) * 73856093U ^ static_cast<unsigned>(y) * 19349663U ^
         static_cast<unsigned>(channel) * 83492791U) %
        17U;
    const double value = wave * 240.0 + grain;
    return static_cast<std::uint8_t>(std::clamp(value, 0.0, 255.0));
}

void PatternCmyk(int x, int y, bool inverted, std::uint8_t cmyk[4]) {
    int rgb[3];
    for (int c = 0; c < 3; ++c) {
        rgb[c] = PatternSample(x, y, c);
    }
    // Taking black as 255 minus the brightest channel leaves that channel with no ink. For rgb
    // (200, 100, 50), black is 55, giving cyan 0, magenta (100*255+100)/200 = 128 and yellow
    // (150*255+100)/200 = 191.
    const int black = 255 - std::max({rgb[0], rgb[1], rgb[2]});
    for (int c = 0; c < 3; ++c) {
        // A pure black pixel would divide by zero, so its three inks are 0.
        cmyk[c] = black == 255
                      ? 0
                      : static_cast<std::uint8_t>(
                            ((255 - rgb[c] - black) * 255 + (255 - black) / 2) / (255 - black));
    }
    cmyk[3] = static_cast<std::uint8_t>(black);
    for (int c = 0; inverted && c < 4; ++c) {
        cmyk[c] = static_cast<std::uint8_t>(255 - cmyk[c]);
    }
}

PngPicture MakePngPicture(int width, int height, int bitDepth, int colorType, bool interlaced) {
    PngPicture p;
    p.width = width;
    p.height = height;
    p.bitDepth = bitDepth;
    p.colorType = colorType;
    p.interlaced = interlaced;
    const int channels = PngChannels(colorType);
    const bool hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0;
    // For 16 bits this is 65535, for 1 bit it is 1.
    const unsigned maxValue = (1U << bitDepth) - 1U;
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        const int entries = 1 << bitDepth;
        for (int i = 0; i < entries; ++i) {
            // The byte casts wrap, so large palettes repeat colours.
            p.palette.push_back(static_cast<std::uint8_t>(i * 37 + 11));
            p.palette.push_back(static_cast<std::uint8_t>(255 - i * 5));
            p.palette.push_back(static_cast<std::uint8_t>(i * 101 + 3));
        }
    }
    // Packed width rounded up to bytes: 5 grey pixels at 2 bits give (10 + 7) / 8 = 2 bytes.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * channels * bitDepth + 7) / 8;
    for (int y = 0; y < height; ++y) {
        std::vector<std::uint8_t> row(rowBytes, 0);
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < channels; ++c) {
                const bool alpha = hasAlpha && c == channels - 1;
                PutSample(row, x * channels + c, bitDepth, SampleFor(x, y, c, alpha, maxValue));
            }
        }
        p.rows.push_back(std::move(row));
    }
    return p;
}

bool WritePng(const std::string& path, const PngPicture& picture) {
    PngWriter w;
    w.file = std::fopen(path.c_str(), "wb");
    if (w.file == nullptr) {
        return false;
    }
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    // A failed creation leaves info null, so nothing is written and the result is false.
    w.info = w.png != nullptr ? png_create_info_struct(w.png) : nullptr;
    std::vector<png_color> plte;
    // A trailing incomplete triple is dropped.
    for (std::size_t i = 0; i + 2 < picture.palette.size(); i += 3) {
        plte.push_back(
            png_color{picture.palette[i], picture.palette[i + 1], picture.palette[i + 2]});
    }
    // The grey and colour fields are both filled. libpng uses the one that matches the colour
    // type.
    png_color_16 transparent{};
    transparent.gray = picture.transparentGray;
    transparent.red = picture.transparentRgb[0];
    transparent.green = picture.transparentRgb[1];
    transparent.blue = picture.transparentRgb[2];
    const bool written = w.info != nullptr && WriteRows(w, picture, plte, transparent);
    png_destroy_write_struct(&w.png, &w.info);
    // The file is closed on every path after opening. A failed close or a failed write both give
    // false.
    return std::fclose(w.file) == 0 && written;
}

bool WriteJpeg(const std::string& path, const JpegPicture& picture) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    jpeg_compress_struct encoder;
    jpeg_error_mgr errors;
    encoder.err = jpeg_std_error(&errors);  // our own pictures: an error here ends the test run
    jpeg_create_compress(&encoder);
    jpeg_stdio_dest(&encoder, file);
    encoder.image_width = static_cast<JDIMENSION>(picture.width);
    encoder.image_height = static_cast<JDIMENSION>(picture.height);
    encoder.input_components = picture.components;
    // Any count other than 1 or 4 is taken as RGB input.
    encoder.in_color_space = picture.components == 1   ? JCS_GRAYSCALE
                             : picture.components == 4 ? JCS_CMYK
                                                       : JCS_RGB;
    jpeg_set_defaults(&encoder);
    if (picture.ycck) {
        // Only the stored colour space changes; the input stays CMYK.
        jpeg_set_colorspace(&encoder, JCS_YCCK);
    }
    // The Adobe marker goes only on four-component files; PatternCmyk inverts the samples to
    // match.
    encoder.write_Adobe_marker = picture.components == 4 && picture.adobeMarker;
    jpeg_set_quality(&encoder, picture.quality, TRUE);
    if (picture.progressive) {
        jpeg_simple_progression(&encoder);
    }
    jpeg_start_compress(&encoder, TRUE);
    // libjpeg takes extra markers only after jpeg_start_compress and before the first scanline.
    if (!picture.app1.empty()) {
        jpeg_write_marker(&encoder, JPEG_APP0 + 1, picture.app1.data(),
                          static_cast<unsigned>(picture.app1.size()));
    }
    std::vector<JSAMPLE> row(static_cast<std::size_t>(picture.width) * picture.components);
    // Each jpeg_write_scanlines call of one row advances next_scanline by one, which ends the
    // loop.
    while (encoder.next_scanline < encoder.image_height) {
        const int y = static_cast<int>(encoder.next_scanline);
        for (int x = 0; x < picture.width; ++x) {
            JSAMPLE* pixel = &row[static_cast<std::size_t>(x) * picture.components];
            if (picture.components == 4) {
                PatternCmyk(x, y, picture.adobeMarker, pixel);
                continue;
            }
            for (int c = 0; c < picture.components; ++c) {
                pixel[c] = PatternSample(x, y, c);
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&encoder, rows, 1);
    }
    jpeg_finish_compress(&encoder);
    jpeg_destroy_compress(&encoder);
    return std::fclose(file) == 0;
}

std::string OnePixelBmpFile() {
    const std::uint8_t bytes[58] = {
        'B', 'M', 58,  0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,         // file header
        40,  0,   0,   0, 1, 0, 0, 0, 1, 0, 0,  0, 1, 0, 24, 0,  // size, width, height,
        0,   0,   0,   0, 4, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0,  0,  //   planes, bits, ...
        0,   0,   0,   0, 0, 0, 0, 0,                            //   colours
        255, 255, 255, 0,                                        // the pixel, padded
    };
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// The listing's own open descriptor is counted too, the same on every call, so counts are meant to
// be compared.
int OpenFileCount() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}

int ThreadCount() {
    // ThreadSanitizer starts a thread of its own along with the process's second one: have it
    // there before the first count.
    static const bool started = [] {
        std::thread([] {}).join();
        return true;
    }();
    (void)started;
    int count = 0;
    // /proc/self/task holds one entry per thread of the process.
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/task")) {
        ++count;
    }
    return count;
}
