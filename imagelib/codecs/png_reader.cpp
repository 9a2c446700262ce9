// PNG reading through libpng: transparency composited over a fixed background, 16-bit samples cut
// to 8, rows stored as the packed DIB holds them (colour as blue-green-red).
#include "imagelib/codecs/png_image.h"

#include <algorithm>
#include <cstdio>

#include <png.h>

#include "imagelib/codecs/png_errors.h"
#include "imagelib/image_palette.h"
#include "imagelib/pixel_rows.h"
#include "platform/base/regular_file.h"

namespace {

// What transparent pixels are composited over, as a colour record of the library (palette index
// and grey 0).
png_color_16 BackgroundRecord(COLORREF background) {
    return {0, GetRValue(background), GetGValue(background), GetBValue(background), 0};
}

// Colour without palette: red, green and blue samples, perhaps with alpha (types 2 and 6).
bool HasColorSamples(int fileColorType) {
    return (fileColorType & (PNG_COLOR_MASK_COLOR | PNG_COLOR_MASK_PALETTE)) ==
           PNG_COLOR_MASK_COLOR;
}

// Bits per pixel of the stored picture: colour files become 24-bit blue-green-red; grey and
// palette files keep their bit depth, grey files of 16 bits and grey files with alpha become 8-bit.
int StoredDepth(int bitDepth, int fileColorType) {
    return HasColorSamples(fileColorType) ? 24 : std::min(bitDepth, 8);
}

}  // namespace

int CPngImageImpl::Read(const CString& name, const PictureRead& read) {
    std::FILE* file = OpenRegularFileStream(TakeFileName(name));
    if (file == nullptr) {
        return 0;
    }
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietPngError, QuietPngWarning);
    if (png == nullptr) {
        std::fclose(file);
        return 0;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::fclose(file);
        return 0;
    }
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return 0;
    }

    png_init_io(png, file);
    png_read_info(png, info);
    png_uint_32 fileWidth = 0;
    png_uint_32 fileHeight = 0;
    int bitDepth = 0;
    int fileColorType = 0;
    int interlace = 0;
    png_get_IHDR(png, info, &fileWidth, &fileHeight, &bitDepth, &fileColorType, &interlace, nullptr,
                 nullptr);
    // A grey picture can't hold a coloured background: in full colour, one with transparency
    // becomes colour, composited like any other. Its transparent level becomes alpha first: the
    // library compares it with grey pixels only, and these are colour by then.
    const bool transparentLevel = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (read.hints.fullColor && (fileColorType & PNG_COLOR_MASK_COLOR) == 0 &&
        ((fileColorType & PNG_COLOR_MASK_ALPHA) != 0 || transparentLevel)) {
        if (transparentLevel)
            png_set_tRNS_to_alpha(png);
        png_set_gray_to_rgb(png);
        fileColorType |= PNG_COLOR_MASK_COLOR;  // read as the colour type of its kind
    }

    // Transparency is a plain blend of the stored values over the background. Without this the
    // library blends in linear light whenever the file states a gamma (gAMA, sRGB, iCCP), so the
    // same pixel would come out differently with and without those chunks.
    png_set_gamma_fixed(png, PNG_FP_1, PNG_FP_1);
    const png_color_16 background = BackgroundRecord(read.hints.AlphaBackground());
    png_set_background(png, &background, PNG_BACKGROUND_GAMMA_SCREEN, 0, 1.0);
    if (bitDepth == 16) {
        png_set_strip_16(png);
    }
    if (HasColorSamples(fileColorType)) {
        // The library's own blue-green-red order keeps the pixels of every interlace pass right
        // while the pixel block accumulates them.
        png_set_bgr(png);
    }
    const int passes = interlace != PNG_INTERLACE_NONE ? png_set_interlace_handling(png) : 1;
    png_read_update_info(png, info);

    const int depth = StoredDepth(bitDepth, fileColorType);
    const std::size_t rowLength = (static_cast<std::size_t>(fileWidth) * depth + 7) / 8;
    if (png_get_rowbytes(png, info) != rowLength) {
        png_error(png, "unexpected row layout after the transformations");
    }
    // Grey with alpha is stored as grey: the alpha channel is composited away.
    const int storedColorType =
        fileColorType == PNG_COLOR_TYPE_GRAY_ALPHA ? COLOR_TYPE_GRAY : fileColorType;
    if (Create(static_cast<int>(fileWidth), static_cast<int>(fileHeight), depth, storedColorType) ==
        0) {
        png_longjmp(png, 1);
    }
    if ((fileColorType & (PNG_COLOR_MASK_COLOR | PNG_COLOR_MASK_PALETTE)) == 0) {
        BYTE levels[256];
        const int levelCount = MakeGrayLevels(depth, levels);
        SetPalette(levelCount, levels, nullptr, nullptr);
    } else {
        // Taken once the transformations have started: the library has by then blended each
        // entry with its tRNS alpha over the background, so the indices stay as they are and
        // transparent entries show the background.
        png_colorp palette = nullptr;
        int paletteCount = 0;
        if (png_get_PLTE(png, info, &palette, &paletteCount) != 0 && paletteCount > 0) {
            paletteCount = std::min(paletteCount, 256);
            BYTE paletteRgb[3 * 256];
            for (int i = 0; i < paletteCount; ++i) {
                paletteRgb[3 * i] = palette[i].red;
                paletteRgb[3 * i + 1] = palette[i].green;
                paletteRgb[3 * i + 2] = palette[i].blue;
            }
            SetPaletteRGB(paletteCount, paletteRgb);
        }
    }

    // The rows are read in place: the top line of the picture is the last row of the bottom-up
    // block, and an interlaced file adds each pass's pixels to the rows stored so far.
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < height; ++y) {
            if (read.Cancelled())
                png_longjmp(png, 1);
            png_read_row(png, bits + static_cast<std::size_t>(height - 1 - y) * effWidth, nullptr);
        }
    }

    png_read_end(png, info);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return 1;
}
