/*
 * Helpers for codec tests: probing for command-line tools and running shell commands with their
 * output discarded, writing the pattern PNG those tools take as input, measuring how far two
 * decoded pictures differ, and encoding a PngPicture straight to WebP or HEIF through libwebp and
 * libheif. Both encoders take the picture's 8-bit rows as they are; WebP first repacks them as
 * four bytes a pixel, while HEIF copies them into an interleaved plane.
 */
#include "photo_fixtures.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <libheif/heif.h>
#include <png.h>
#include <webp/encode.h>

// Relies on the shell's built-in "command -v", so it answers for the PATH the shell started by
// std::system sees.
bool HaveTool(const std::string& name) {
    return RunQuietly("command -v " + name);
}

std::string MissingTools(const std::vector<std::string>& names) {
    std::string missing;
    for (const std::string& name : names) {
        if (!HaveTool(name))
            missing += (missing.empty() ? "" : " ") + name;
    }
    return missing;
}

bool RunQuietly(const std::string& command) {
    // Output and errors are redirected after the whole command, so the command must be complete
    // shell text; only an exit status of 0 counts as success.
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

bool WritePatternPng(const std::string& path, int width, int height, bool alpha) {
    return WritePng(path,
                    MakePngPicture(width, height, 8,
                                   alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, false));
}

std::string Quoted(const std::string& path) {
    // No escaping is done, so the result is a single shell word only when the path holds no single
    // quote.
    return "'" + path + "'";
}

ColorDistance Distance(CImageImpl& a, CImageImpl& b) {
    ColorDistance d;
    // On a size mismatch, an empty picture or any unreadable colour, the default is returned: max
    // -1 and mean 0.
    if (a.width != b.width || a.height != b.height || a.width <= 0 || a.height <= 0)
        return d;
    int max = 0;
    double sum = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            BYTE ca[3];
            BYTE cb[3];
            if (!a.GetColor(x, y, &ca[0], &ca[1], &ca[2]) ||
                !b.GetColor(x, y, &cb[0], &cb[1], &cb[2]))
                return d;
            for (int c = 0; c < 3; ++c) {
                // The bytes are promoted to int before subtracting, so the difference cannot wrap
                // around.
                const int diff = std::abs(ca[c] - cb[c]);
                max = std::max(max, diff);
                sum += diff;
            }
        }
    }
    d.max = max;
    // Averaged over every channel sample; for example, a 2×1 pair differing by 6 in one channel
    // gives max 6 and mean 6 / 6 = 1.
    d.mean = sum / (3.0 * a.width * a.height);
    return d;
}

namespace {

// The picture's rows as red-green-blue-alpha, top line first.
std::vector<std::uint8_t> RgbaRows(const PngPicture& picture) {
    const bool alpha = picture.colorType == PNG_COLOR_TYPE_RGB_ALPHA;
    std::vector<std::uint8_t> rgba;
    for (const auto& row : picture.rows) {
        for (int x = 0; x < picture.width; ++x) {
            // Assumes 8-bit samples: any colour type other than RGBA is read as three bytes a
            // pixel and given an alpha of 255.
            const std::uint8_t* pixel = &row[static_cast<std::size_t>(x) * (alpha ? 4 : 3)];
            rgba.insert(rgba.end(), pixel, pixel + 3);
            rgba.push_back(alpha ? pixel[3] : 255);
        }
    }
    return rgba;
}

}  // namespace

bool WriteWebp(const std::string& path, const PngPicture& picture, int quality) {
    const std::vector<std::uint8_t> rgba = RgbaRows(picture);
    std::uint8_t* encoded = nullptr;
    // The repacked rows hold four bytes a pixel with no padding.
    const int stride = 4 * picture.width;
    const std::size_t size =
        quality < 0
            ? WebPEncodeLosslessRGBA(rgba.data(), picture.width, picture.height, stride, &encoded)
            : WebPEncodeRGBA(rgba.data(), picture.width, picture.height, stride,
                             static_cast<float>(quality), &encoded);
    // The encoders return 0 when they fail, and then no file is opened.
    bool ok = size > 0;
    if (ok) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(encoded), static_cast<std::streamsize>(size));
        ok = static_cast<bool>(out);
    }
    // The encoder's buffer is freed whether or not the file was written.
    WebPFree(encoded);
    return ok;
}

bool WriteHeic(const std::string& path, const PngPicture& picture) {
    const bool alpha = picture.colorType == PNG_COLOR_TYPE_RGB_ALPHA;
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    heif_image* image = nullptr;
    // The && chain stops at the first step that fails, leaving ok false and skipping the encode.
    bool ok =
        context &&
        heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code ==
            heif_error_Ok &&
        heif_image_create(picture.width, picture.height, heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                          &image)
                .code == heif_error_Ok &&
        heif_image_add_plane(image, heif_channel_interleaved, picture.width, picture.height, 8)
                .code == heif_error_Ok;
    if (ok) {
        int stride = 0;
        std::uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
        const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * (alpha ? 4 : 3);
        // The copy goes row by row because libheif's plane stride can be wider than the picture's
        // row bytes.
        for (int y = 0; y < picture.height; ++y)
            std::memcpy(plane + static_cast<std::size_t>(y) * stride, picture.rows[y].data(),
                        rowBytes);
        heif_encoder_set_lossy_quality(encoder, 80);
        // The file is written only when the encode succeeded.
        ok = heif_context_encode_image(context, image, encoder, nullptr, nullptr).code ==
                 heif_error_Ok &&
             heif_context_write_to_file(context, path.c_str()).code == heif_error_Ok;
    }
    // All three handles are released on every path, including when allocation failed partway
    // through.
    heif_image_release(image);
    heif_encoder_release(encoder);
    heif_context_free(context);
    return ok;
}
