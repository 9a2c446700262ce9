#include "imagelib/image_format.h"

#include <cstring>

#include "platform/base/text_compare.h"

namespace {

struct ExtensionEntry {
    const char* extension;
    int format;
};

// Sorted by extension for the binary search.
constexpr ExtensionEntry kExtensions[] = {
    {"AVIF", IMAGE_FORMAT_HEIF}, {"BMP", IMAGE_FORMAT_BMP},   {"GIF", IMAGE_FORMAT_GIF},
    {"HEIC", IMAGE_FORMAT_HEIF}, {"HEIF", IMAGE_FORMAT_HEIF}, {"JPEG", IMAGE_FORMAT_JPG},
    {"JPG", IMAGE_FORMAT_JPG},   {"PNG", IMAGE_FORMAT_PNG},   {"WEBP", IMAGE_FORMAT_WEBP},
    {"XPM", IMAGE_FORMAT_XPM},
};

}  // namespace

const char* GetExtension(const char* name) {
    if (!name)
        return nullptr;
    const char* dot = std::strrchr(name, '.');
    if (!dot || dot[1] == '\0')
        return nullptr;
    return dot + 1;
}

int FormatFromExtension(const char* ext) {
    if (!ext)
        return IMAGE_FORMAT_UNKNOWN;
    int lo = 0;
    int hi = static_cast<int>(sizeof(kExtensions) / sizeof(kExtensions[0]));
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        const int c = _mbsicmp(kExtensions[mid].extension, ext);
        if (c == 0)
            return kExtensions[mid].format;
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return IMAGE_FORMAT_UNKNOWN;
}

bool IsReadOnlyFormat(int format) {
    return format == IMAGE_FORMAT_WEBP || format == IMAGE_FORMAT_HEIF;
}
