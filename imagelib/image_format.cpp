/*
 * Holds a fixed table of the known picture formats and answers lookups against it. Each row pairs
 * a format number with up to three extensions, a factory for its implementation, a read-only flag,
 * the switch that lists its pictures and an Exif-block reader. Every finder scans the rows in
 * order and returns a pointer into the static table, or null. FormatFromExtension and
 * IsReadOnlyFormat are thin wrappers over the two finders.
 */
#include "imagelib/image_format.h"

#include <cstring>

#include "imagelib/codecs/bmp_image.h"
#include "imagelib/codecs/exif_container.h"
#include "imagelib/codecs/gif_image.h"
#include "imagelib/codecs/heif_image.h"
#include "imagelib/codecs/jpeg_image.h"
#include "imagelib/codecs/png_image.h"
#include "imagelib/codecs/webp_image.h"
#include "platform/base/text_compare.h"

namespace {

// Instantiated per implementation so that each row's makeImpl is a plain function pointer; the
// caller owns the object it returns.
template <class Impl>
CImageImpl* Make(const CString& name) {
    return new Impl(name);
}

// XPM's row has a null makeImpl, so a caller must test the pointer before calling it.
constexpr ImageFormatRow kFormats[] = {
    {IMAGE_FORMAT_BMP, {"BMP"}, Make<CBmpImageImpl>, false, FormatSwitch::Always, nullptr},
    {IMAGE_FORMAT_JPG,
     {"JPEG", "JPG"},
     Make<CJpgImageImpl>,
     false,
     FormatSwitch::Always,
     JpegExifBlock},
    {IMAGE_FORMAT_GIF, {"GIF"}, Make<CGifImageImpl>, false, FormatSwitch::Gif, nullptr},
    {IMAGE_FORMAT_XPM, {"XPM"}, nullptr, false, FormatSwitch::Always, nullptr},
    {IMAGE_FORMAT_PNG, {"PNG"}, Make<CPngImageImpl>, false, FormatSwitch::Always, nullptr},
    {IMAGE_FORMAT_WEBP, {"WEBP"}, Make<CWebpImageImpl>, true, FormatSwitch::Webp, WebpExifBlock},
    {IMAGE_FORMAT_HEIF,
     {"HEIC", "HEIF", "AVIF"},
     Make<CHeifImageImpl>,
     true,
     FormatSwitch::Heif,
     HeifExifBlock},
};

}  // namespace

std::span<const ImageFormatRow> ImageFormats() {
    return kFormats;
}

const ImageFormatRow* FindImageFormat(int format) {
    for (const ImageFormatRow& row : kFormats) {
        if (row.format == format)
            return &row;
    }
    return nullptr;
}

const ImageFormatRow* FindExtensionFormat(const char* ext) {
    if (!ext)
        return nullptr;
    for (const ImageFormatRow& row : kFormats) {
        for (const char* known : row.extensions) {
            // Unused extension slots are null from aggregate initialisation, hence the test before
            // comparing.
            if (known && _mbsicmp(known, ext) == 0)
                return &row;
        }
    }
    return nullptr;
}

const char* GetExtension(const char* name) {
    if (!name)
        return nullptr;
    const char* dot = std::strrchr(name, '.');
    // "photo." and "photo" both give null; "a.tar.gz" gives "gz".
    if (!dot || dot[1] == '\0')
        return nullptr;
    return dot + 1;
}

int FormatFromExtension(const char* ext) {
    const ImageFormatRow* row = FindExtensionFormat(ext);
    return row ? row->format : IMAGE_FORMAT_UNKNOWN;
}

bool IsReadOnlyFormat(int format) {
    const ImageFormatRow* row = FindImageFormat(format);
    // A format with no row counts as not read-only.
    return row && row->readOnly;
}
