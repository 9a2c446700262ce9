// Picture files for tests, written by the image library's own BMP writer: one colour all over,
// as 24-bit RGB or as 8-bit palette pictures.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "imagelib/codecs/bmp_image.h"
#include "imagelib/codecs/jpeg_image.h"
#include "imagelib/image_impl.h"
#include "platform/base/win_types.h"
#include "support/exif_block.h"

// A width x height picture of one colour. depth 8 writes a 16-entry palette whose entry 5 is the
// colour (the others greys) and every pixel index 5; any other depth writes 24-bit pixels.
inline bool WriteSolidBmp(const std::string& path, int width, int height, COLORREF color,
                          int depth = 24) {
    CBmpImageImpl image(path.c_str());
    const bool palette = depth == 8;
    if (!image.Create(width, height, palette ? 8 : 24,
                      palette ? COLOR_TYPE_PALETTE : COLOR_TYPE_RGB))
        return false;
    const BYTE r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    if (palette) {
        BYTE rgb[16 * 3];
        for (int i = 0; i < 16; ++i)
            rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = static_cast<BYTE>(i * 17);
        rgb[15] = r;
        rgb[16] = g;
        rgb[17] = b;
        image.SetPaletteRGB(16, rgb);
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (palette) {
                image.SetIndex(x, y, 5);
            } else {
                image.SetColor(x, y, r, g, b);
            }
        }
    }
    return image.SaveFile(path.c_str()) != 0;
}

// A width x height black JPEG, for a picture that takes a while to decode.
inline bool WriteSolidJpeg(const std::string& path, int width, int height) {
    CJpgImageImpl image(path.c_str());
    return image.Create(width, height, 24, COLOR_TYPE_RGB) && image.SaveFile(path.c_str()) != 0;
}

// A width x height JPEG of one colour, taken on `dateTaken` ("2019:07:14 10:30:00") as its Exif
// block says.
inline bool WriteDatedJpeg(const std::string& path, int width, int height, COLORREF color,
                           const std::string& dateTaken) {
    {
        CJpgImageImpl image(path.c_str());
        if (!image.Create(width, height, 24, COLOR_TYPE_RGB))
            return false;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.SetColor(x, y, GetRValue(color), GetGValue(color), GetBValue(color));
        if (image.SaveFile(path.c_str()) == 0)
            return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const std::vector<std::uint8_t> exif = ExifBlock().Texts({ExifText(0x9003, dateTaken)});
    std::string marker = {'\xFF', '\xE1', static_cast<char>((exif.size() + 2) >> 8),
                          static_cast<char>((exif.size() + 2) & 0xFF)};
    marker.append(exif.begin(), exif.end());
    bytes.insert(2, marker);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out.flush());
}
