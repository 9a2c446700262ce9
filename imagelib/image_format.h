// Picture formats: one row each, with the extensions that name it, its implementation, whether it
// is only read, the show's switch that lists its pictures, and where it keeps its Exif block.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

class ByteSource;
class CImageImpl;
class CString;

enum ImageFormat {
    IMAGE_FORMAT_UNKNOWN = -1,
    IMAGE_FORMAT_BMP = 0,
    IMAGE_FORMAT_JPG = 1,
    IMAGE_FORMAT_GIF = 2,
    IMAGE_FORMAT_XPM = 3,  // known by name, no implementation
    IMAGE_FORMAT_PNG = 4,
    IMAGE_FORMAT_WEBP = 5,  // read only
    IMAGE_FORMAT_HEIF = 6,  // HEIC and AVIF, read only
};

// What lists a format's pictures in the show: always, or one of its switches.
enum class FormatSwitch { Always, Gif, Webp, Heif };

struct ImageFormatRow {
    int format;
    const char* extensions[3];  // without the dot, in upper case; unused places null
    // A new implementation reading (and, unless readOnly, writing) the format, for the file name;
    // null for a format known by name only.
    CImageImpl* (*makeImpl)(const CString& name);
    bool readOnly;  // no file of the format is ever written
    FormatSwitch listedBy;
    // The Exif block of an open file of the format (codecs/exif_container.h); null for a format
    // that keeps none.
    std::vector<std::uint8_t> (*exifBlock)(ByteSource& file);
};

// Every format known, one row each.
std::span<const ImageFormatRow> ImageFormats();

// The row of a format; null for one not known.
const ImageFormatRow* FindImageFormat(int format);

// The row whose extensions hold ext, compared without regard to the case of ASCII letters; null
// when none does or ext is null.
const ImageFormatRow* FindExtensionFormat(const char* ext);

// The text after the last '.' of name (a pointer into name), or null when name is null or empty,
// has no '.', or ends with one.
const char* GetExtension(const char* name);

// The format of an extension, as FindExtensionFormat finds it; -1 when the extension is not known
// or null.
int FormatFromExtension(const char* ext);

// Whether pictures of the format are only read: no file of it is ever written.
bool IsReadOnlyFormat(int format);
