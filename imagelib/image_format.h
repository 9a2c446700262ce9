// Picture formats and the extensions that name them.
#pragma once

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

// The text after the last '.' of name (a pointer into name), or null when name is null or empty,
// has no '.', or ends with one.
const char* GetExtension(const char* name);

// The format of an extension, compared without regard to the case of ASCII letters; -1 when the
// extension is not known or null.
int FormatFromExtension(const char* ext);

// Whether pictures of the format are only read: no file of it is ever written.
bool IsReadOnlyFormat(int format);
