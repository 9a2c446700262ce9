// JPEG writing through libjpeg: every picture goes to the library as 8-bit red-green-blue rows,
// compressed at the picture's quality with the library's other defaults.
#include "imagelib/codecs/jpeg_image.h"

#include <csetjmp>
#include <cstdio>

#include "imagelib/codecs/jpeg_errors.h"
#include "imagelib/rgb_lines.h"
#include "platform/base/file_replace.h"

int CJpgImageImpl::SaveFile(const CString& name) {
    const char* path = TakeFileName(name);
    // Run-length encoded rows cannot be read line by line.
    if (!HasPlainRows(*this)) {
        return 0;
    }
    RgbLineReader lines(*this);

    jpeg_compress_struct encoder;
    JpegErrorManager errors;
    // The library's own error exit would end the whole process.
    encoder.err = UseQuietJpegErrors(errors);
    jpeg_create_compress(&encoder);

    FileReplacement replacement(path);
    if (replacement.Stream() == nullptr) {
        jpeg_destroy_compress(&encoder);
        return 0;
    }
    // Everything of the write lives in the library's pools or before this point, so that a jump
    // back here skips no destructor.
    if (setjmp(errors.recovery) != 0) {
        jpeg_destroy_compress(&encoder);
        return 0;
    }

    jpeg_stdio_dest(&encoder, replacement.Stream());
    encoder.image_width = static_cast<JDIMENSION>(width);
    encoder.image_height = static_cast<JDIMENSION>(height);
    encoder.input_components = 3;
    encoder.in_color_space = JCS_RGB;
#ifdef JCS_EXTENSIONS
    // The library takes 24-bit rows in their own blue-green-red order and converts them with the
    // same arithmetic as red-green-blue ones: the same file, without a copy of every row.
    const bool rowsAsStored = depth == 24;
    if (rowsAsStored) {
        encoder.in_color_space = JCS_EXT_BGR;
    }
#else
    const bool rowsAsStored = false;
#endif
    jpeg_set_defaults(&encoder);
    jpeg_set_quality(&encoder, quality, TRUE);
    jpeg_start_compress(&encoder, TRUE);

    JSAMPARRAY row =
        (*encoder.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&encoder), JPOOL_IMAGE,
                                     static_cast<JDIMENSION>(width) * 3, 1);
    // The top line of the picture (the last row of the bottom-up block) first.
    while (encoder.next_scanline < encoder.image_height) {
        const int y = static_cast<int>(encoder.next_scanline);
        if (rowsAsStored) {
            JSAMPROW stored = bits + static_cast<std::size_t>(height - 1 - y) * effWidth;
            jpeg_write_scanlines(&encoder, &stored, 1);
        } else {
            lines.ReadLine(y, row[0]);
            jpeg_write_scanlines(&encoder, row, 1);
        }
    }

    jpeg_finish_compress(&encoder);
    jpeg_destroy_compress(&encoder);
    return replacement.Commit() ? 1 : 0;
}
