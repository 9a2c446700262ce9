// PNG writing through libpng: the header straight from the picture's depth and colour type, a PLTE
// chunk for palette pictures, rows handed over top line first and colour rows as red-green-blue.
#include "imagelib/codecs/png_image.h"

#include <csetjmp>
#include <cstdio>

#include <png.h>

#include "imagelib/codecs/png_errors.h"
#include "imagelib/rgb_lines.h"
#include "platform/base/file_replace.h"

int CPngImageImpl::SaveFile(const CString& name) {
    const char* path = TakeFileName(name);
    // Run-length encoded rows cannot be handed over as rows.
    if (!HasPlainRows(*this)) {
        return 0;
    }
    const int channels = depth <= 8 ? 1 : 3;
    const int bitDepth = depth / channels;
    const int fileColorType = depth > 8 ? PNG_COLOR_TYPE_RGB : colorType;
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * depth + 7) / 8;
    const bool withPalette = (colorType & COLOR_MASK_PALETTE) != 0 && imagePalette != nullptr;
    // Palette pictures of fewer than 8 bits get the entries their depth can address.
    const int paletteCount = depth < 8 ? 1 << depth : 256;
    IndexColors paletteRgb = {};
    png_color plte[256] = {};
    if (withPalette) {
        GetIndexColors(*this, paletteRgb);
        for (int i = 0; i < paletteCount; ++i) {
            plte[i] = {paletteRgb[3 * i], paletteRgb[3 * i + 1], paletteRgb[3 * i + 2]};
        }
    }

    FileReplacement replacement(path);
    if (replacement.Stream() == nullptr) {
        return 0;
    }
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietPngError, QuietPngWarning);
    if (png == nullptr) {
        return 0;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return 0;
    }
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return 0;
    }

    png_init_io(png, replacement.Stream());
    // The library refuses a header it cannot write, such as 16 or 32 bits of colour (bit depths
    // 5 and 10) or a palette colour type without palette.
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                 bitDepth, fileColorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // A colour type whose samples do not fit the depth (grey with alpha at 8 bits, say) would make
    // the library read rows longer than the picture's.
    if (png_get_rowbytes(png, info) != rowBytes) {
        png_error(png, "colour type does not fit the picture's depth");
    }
    if (withPalette) {
        png_set_PLTE(png, info, plte, paletteCount);
    }
    png_write_info(png, info);

    // The library copies each row before its transformations, so the block's rows go to it as
    // they lie: colour rows reordered by the library itself, from their stored blue-green-red.
    if (fileColorType == PNG_COLOR_TYPE_RGB) {
        png_set_bgr(png);
    }
    // The top line of the picture is the last row of the bottom-up block.
    for (int y = 0; y < height; ++y) {
        png_write_row(png, bits + static_cast<std::size_t>(height - 1 - y) * effWidth);
    }

    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return replacement.Commit() ? 1 : 0;
}
