// HEIF reading through libheif: the primary picture, with the file's transformations applied by
// the library, decoded as interleaved red-green-blue(-alpha) and copied into the block's rows.
#include "imagelib/codecs/heif_image.h"

#include "imagelib/codecs/heif_library.h"

#include <cmath>
#include <cstring>
#include <string>

#include "imagelib/pixel_rows.h"
#include "platform/base/global_memory.h"
#include "platform/base/regular_file.h"
#include "platform/base/silenced_stderr.h"

namespace {

// The longest side the library itself will parse: a square picture of that side fits the block
// bound at four bytes a pixel. The library checks it against every picture it makes, a grid's
// declared size too, which may lie far beyond the tiles the file holds and which nothing else
// bounds before the library allocates it.
int LibrarySideLimit() {
    return static_cast<int>(std::sqrt(static_cast<double>(GlobalBlockLimit() / 4)));
}

// One read's library objects, released in reverse order when it goes.
class HeifSession {
public:
    explicit HeifSession(const HeifLibrary& library)
        : lib(library), context(library.context_alloc()) {}
    ~HeifSession() {
        lib.image_release(picture);
        lib.image_handle_release(handle);
        lib.decoding_options_free(options);
        lib.context_free(context);
    }
    HeifSession(const HeifSession&) = delete;
    HeifSession& operator=(const HeifSession&) = delete;

    const HeifLibrary& lib;
    heif_context* context;
    heif_image_handle* handle = nullptr;
    heif_decoding_options* options = nullptr;
    heif_image* picture = nullptr;
};

bool Succeeded(const heif_error& error) {
    return error.code == heif_error_Ok;
}

// Whether the picture as shown and as stored (before a crop, which the library decodes whole)
// both fit the bound of a four-byte-a-pixel block, what the library allocates for it.
bool FitsBound(const HeifSession& heif) {
    return FitsPictureBounds(32, heif.lib.image_handle_get_width(heif.handle),
                             heif.lib.image_handle_get_height(heif.handle)) &&
           FitsPictureBounds(32, heif.lib.image_handle_get_ispe_width(heif.handle),
                             heif.lib.image_handle_get_ispe_height(heif.handle));
}

// Copies the decoded picture, top line first, into the bottom-up block; false when cancelled.
bool CopyRows(const std::uint8_t* plane, int stride, bool alpha, bool premultiplied,
              const PictureRead& read, CImageImpl& image) {
    for (int y = 0; y < image.height; ++y) {
        if (read.Cancelled())
            return false;
        const std::uint8_t* source = plane + static_cast<std::size_t>(y) * stride;
        BYTE* row = image.bits + static_cast<std::size_t>(image.height - 1 - y) * image.effWidth;
        if (alpha) {
            CompositeOverBackground(source, image.width, AlphaPixels{true, premultiplied},
                                    read.hints.AlphaBackground(), row);
        } else {
            std::memcpy(row, source, static_cast<std::size_t>(image.width) * 3);
            SwapRedBlue(row, image.width * 3);
        }
    }
    return true;
}

// Decodes the primary picture as interleaved red-green-blue(-alpha).
bool DecodePicture(HeifSession& heif, bool alpha) {
    const heif_chroma chroma = alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB;
    return Succeeded(heif.lib.decode_image(heif.handle, &heif.picture, heif_colorspace_RGB, chroma,
                                           heif.options));
}

// Decodes the primary picture into the block made for it.
bool DecodeIntoBlock(HeifSession& heif, bool alpha, const PictureRead& read, CImageImpl& image) {
    heif.options = heif.lib.decoding_options_alloc();
    if (!heif.options)
        return false;
    heif.options->convert_hdr_to_8bit = 1;
    if (read.Cancelled() || !DecodePicture(heif, alpha))
        return false;
    int stride = 0;
    const std::uint8_t* plane =
        heif.lib.image_get_plane_readonly(heif.picture, heif_channel_interleaved, &stride);
    // The rows are read by the shape the library gives, never by the one the header promised.
    if (!plane || heif.lib.image_get_width(heif.picture, heif_channel_interleaved) != image.width ||
        heif.lib.image_get_height(heif.picture, heif_channel_interleaved) != image.height ||
        heif.lib.image_get_bits_per_pixel(heif.picture, heif_channel_interleaved) !=
            (alpha ? 32 : 24) ||
        stride < (alpha ? 4 : 3) * image.width)
        return false;
    return CopyRows(plane, stride, alpha,
                    heif.lib.image_handle_is_premultiplied_alpha(heif.handle) != 0, read, image);
}

}  // namespace

int CHeifImageImpl::Read(const CString& name, const PictureRead& read) {
    std::string file;
    if (!ReadRegularFile(TakeFileName(name), kMaxGlobalBlockBytes, file))
        return 0;
    // The decoders behind the library (dav1d, libde265) write their complaints about damaged data
    // straight to standard error, with no way to ask them not to.
    const HeifLibrary* library = OpenHeifLibrary();
    if (!library)
        return 0;
    const SilencedStandardError quiet;
    HeifSession heif(*library);
    if (!heif.context)
        return 0;
    heif.lib.context_set_maximum_image_size_limit(heif.context, LibrarySideLimit());
    if (!Succeeded(heif.lib.context_read_from_memory_without_copy(heif.context, file.data(),
                                                                  file.size(), nullptr)) ||
        !Succeeded(heif.lib.context_get_primary_image_handle(heif.context, &heif.handle)) ||
        !FitsBound(heif))
        return 0;
    const bool alpha = heif.lib.image_handle_has_alpha_channel(heif.handle) != 0;
    if (Create(heif.lib.image_handle_get_width(heif.handle),
               heif.lib.image_handle_get_height(heif.handle), 24,
               alpha ? COLOR_TYPE_RGB | COLOR_MASK_ALPHA : COLOR_TYPE_RGB) == 0) {
        ReleaseBlock();  // a picture without pixels keeps an empty block
        return 0;
    }
    if (!DecodeIntoBlock(heif, alpha, read, *this)) {
        ReleaseBlock();
        return 0;
    }
    return 1;
}
