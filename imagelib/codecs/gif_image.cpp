/*
 * Reads a GIF from the named file, or from the stored filename when the name is empty.
 */
#include "imagelib/codecs/gif_image.h"

#include <cstdio>

#include "imagelib/codecs/gif_decoder.h"

int CGifImageImpl::ReadFile(const CString& name) {
    if (!name.IsEmpty()) filename = name;
    std::FILE* file = std::fopen(filename, "rb");
    if (!file) return 0;
    const int result = ReadGifStream(*this, file);
    std::fclose(file);
    return result;
}
