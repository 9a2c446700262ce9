/*
 * Turns a picture's stored pixels into top-down red-green-blue lines. HasPlainRows says which
 * blocks the reader can take. GetIndexColors builds the 256-entry lookup that RgbLineReader's
 * constructor fills once for depths of 8 or less. For 16 and 32 bits, the constructor instead
 * describes the block for FetchDibRun and sizes a one-line buffer. ReadLine picks its path by
 * depth on each call.
 */
#include "imagelib/rgb_lines.h"

#include <algorithm>
#include <cstring>

#include "imagelib/image_impl.h"
#include "imagelib/image_palette.h"
#include "imagelib/packed_dib.h"
#include "imagelib/pixel_rows.h"

bool HasPlainRows(const CImageImpl& image) {
    if (!image.lpbi || !image.bits || image.width < 0 || image.height < 0)
        return false;
    const DWORD compression = image.lpbi->biCompression;
    // Index depths and 24 bits accept only BI_RGB, so run-length encoded blocks fail here.
    if (IsIndexDepth(image.depth) || image.depth == 24)
        return compression == BI_RGB;
    if (image.depth == 16 || image.depth == 32)
        return compression == BI_RGB || compression == BI_BITFIELDS;
    return false;
}

void GetIndexColors(CImageImpl& image, IndexColors rgb) {
    // Cleared first, so indices beyond the palette or table read as black.
    std::memset(rgb, 0, sizeof(IndexColors));
    if (image.imagePalette) {
        for (int i = 0; i < 256; ++i) {
            image.imagePalette->GetEntry(i, &rgb[3 * i], &rgb[3 * i + 1], &rgb[3 * i + 2]);
        }
        return;
    }
    const BITMAPINFOHEADER* lpbi = image.lpbi;
    // With BI_BITFIELDS, the words after the header are masks rather than colours, so the table is
    // skipped.
    if (lpbi && lpbi->biClrUsed > 0 && lpbi->biCompression != BI_BITFIELDS) {
        const auto* table =
            reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(lpbi) + lpbi->biSize);
        // Clamped to 256, so a larger biClrUsed cannot overrun rgb.
        const int count = static_cast<int>(std::min<DWORD>(lpbi->biClrUsed, 256));
        for (int i = 0; i < count; ++i) {
            rgb[3 * i] = table[i].rgbRed;
            rgb[3 * i + 1] = table[i].rgbGreen;
            rgb[3 * i + 2] = table[i].rgbBlue;
        }
        return;
    }
    // Any other depth leaves every entry black.
    if (!IsIndexDepth(image.depth))
        return;
    BYTE levels[256];
    const int count = MakeGrayLevels(image.depth, levels);
    for (int i = 0; i < count; ++i) {
        rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = levels[i];
    }
}

RgbLineReader::RgbLineReader(CImageImpl& image) : image_(image) {
    if (image.depth <= 8) {
        GetIndexColors(image, indexColors_);
    } else if ((image.depth == 16 || image.depth == 32) && image.width > 0 && image.height > 0 &&
               DescribeDib(reinterpret_cast<const BITMAPINFO*>(image.lpbi), image.bits,
                           DIB_RGB_COLORS, nullptr, &deep_)) {
        // Sized only when DescribeDib succeeds; an empty colors_ makes ReadLine write black lines.
        colors_.resize(static_cast<std::size_t>(image.width));
    }
}

void RgbLineReader::ReadLine(int y, BYTE* rgb) {
    const int width = image_.width;
    const int row = image_.height - 1 - y;
    const BYTE* pixels = image_.bits + static_cast<std::size_t>(row) * image_.effWidth;
    if (image_.depth == 24) {
        std::memcpy(rgb, pixels, static_cast<std::size_t>(width) * 3);
        SwapRedBlue(rgb, width * 3);
        return;
    }
    if (image_.depth == 8) {
        for (int x = 0; x < width; ++x) {
            std::memcpy(rgb + 3 * x, indexColors_ + 3 * pixels[x], 3);
        }
        return;
    }
    if (image_.depth < 8) {
        for (int x = 0; x < width; ++x) {
            // A negative index from GetIndex is read as index 0.
            const int index = std::max(image_.GetIndex(x, row), 0);
            std::memcpy(rgb + 3 * x, indexColors_ + 3 * index, 3);
        }
        return;
    }
    if (colors_.empty()) {
        std::memset(rgb, 0, static_cast<std::size_t>(width) * 3);
        return;
    }
    FetchDibRun(deep_, pixels, 0, colors_.size(), colors_.data());
    for (int x = 0; x < width; ++x) {
        const std::uint32_t color = colors_[static_cast<std::size_t>(x)];
        // 0xFFRRGGBB: red is bits 16 to 23, green bits 8 to 15, blue the low byte.
        rgb[3 * x] = static_cast<BYTE>(color >> 16);
        rgb[3 * x + 1] = static_cast<BYTE>(color >> 8);
        rgb[3 * x + 2] = static_cast<BYTE>(color);
    }
}
