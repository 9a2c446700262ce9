/*
 * Opens the file as a regular-file stream, decodes it as GIF, and closes it; 0 when it cannot be
 * opened.
 */
#include "imagelib/codecs/gif_image.h"

#include <cstdio>

#include "imagelib/byte_source.h"
#include "imagelib/codecs/gif_decoder.h"
#include "platform/base/regular_file.h"

int CGifImageImpl::Read(const CString& name, const PictureRead& read) {
    std::FILE* file = OpenRegularFileStream(TakeFileName(name));
    if (file == nullptr) {
        return 0;
    }
    FileByteSource stream(file);
    const int result = ReadGifStream(*this, stream, read);
    std::fclose(file);
    return result;
}
