// JPEG reading through libjpeg: grey files become 256 grey levels, colour files are reduced by
// the library's two-pass quantiser to at most 128 colours, or kept at 24 bits when the hints ask
// for full colour. CMYK and YCCK files, which the library can neither turn into RGB nor quantise,
// are converted here into 24-bit pictures. A picture to be shrunk afterwards is decoded at the
// smallest fraction (n/8) of its size that stays at least as large as the shrunk picture.
#include "imagelib/codecs/jpeg_image.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

// jpeglib.h needs <cstdio> before it.
#include <jerror.h>
#include <jpeglib.h>

#include "imagelib/codecs/exif_orientation.h"
#include "imagelib/codecs/jpeg_errors.h"
#include "imagelib/picture_fit.h"
#include "platform/base/global_memory.h"
#include "platform/base/regular_file.h"

namespace {

// Colour pictures keep at most this many colours.
constexpr int kColors = 128;

// The library reports its progress through every pass, also the quantiser's first pass, which
// decodes the whole picture inside jpeg_start_decompress: the place to notice a cancelled read.
struct JpegProgress {
    jpeg_progress_mgr standard;
    const PictureRead* read;
};

void StopWhenCancelled(j_common_ptr common) {
    const auto* progress = reinterpret_cast<const JpegProgress*>(common->progress);
    if (progress->read->Cancelled())
        ERREXIT(common, JERR_FILE_READ);
}

// Red is what cyan and black leave of white, (255 − C) × (255 − K) / 255; green likewise from
// magenta, blue from yellow. Files with Adobe's marker store every sample inverted (255 − ink,
// so 0 is full ink), others the ink itself.
void CmykRowToBgr(const JSAMPLE* cmyk, JDIMENSION width, bool inverted, BYTE* bgr) {
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
        const unsigned flip = inverted ? 0 : 255;
        const unsigned k = cmyk[3] ^ flip;
        for (int c = 0; c < 3; ++c) {
            // (a × b + 127) / 255 is a × b / 255 rounded.
            bgr[2 - c] = static_cast<BYTE>(((cmyk[c] ^ flip) * k + 127) / 255);
        }
    }
}

// The orientation of the first Exif block among the saved APP1 markers that holds one.
int SavedOrientation(const jpeg_decompress_struct& decoder) {
    for (jpeg_saved_marker_ptr marker = decoder.marker_list; marker; marker = marker->next) {
        if (marker->marker != JPEG_APP0 + 1)
            continue;
        const int orientation = ExifOrientation(marker->data, marker->data_length);
        if (orientation != EXIF_ORIENTATION_UPRIGHT)
            return orientation;
    }
    return EXIF_ORIENTATION_UPRIGHT;
}

// Sets the smallest scale n/8 whose output is at least as large as the picture fitted into the
// hints' area (turned as the picture will be), and the output size it gives.
void ChooseScale(jpeg_decompress_struct& decoder, const PictureReadHints& hints, int orientation) {
    if (hints.fitWidth > 0 && hints.fitHeight > 0) {
        const bool swaps = OrientationSwapsSides(orientation);
        int fittedWidth = 0;
        int fittedHeight = 0;
        FittedSize(static_cast<int>(decoder.image_width), static_cast<int>(decoder.image_height),
                   swaps ? hints.fitHeight : hints.fitWidth,
                   swaps ? hints.fitWidth : hints.fitHeight, fittedWidth, fittedHeight);
        decoder.scale_denom = 8;
        for (unsigned eighths = 1; eighths <= 8; ++eighths) {
            decoder.scale_num = eighths;
            jpeg_calc_output_dimensions(&decoder);
            if (decoder.output_width >= static_cast<JDIMENSION>(fittedWidth) &&
                decoder.output_height >= static_cast<JDIMENSION>(fittedHeight))
                return;
        }
    }
    jpeg_calc_output_dimensions(&decoder);
}

// One read's decompressor with its error manager and progress monitor; closes the file when it
// goes. Every library call that may fail runs inside Run.
class JpegSession {
public:
    JpegSession(std::FILE* file, const PictureRead& read) : file_(file) {
        decoder.err = UseQuietJpegErrors(errors_);
        progress_.standard.progress_monitor = StopWhenCancelled;
        progress_.read = &read;
        created_ = Guarded([&] {
            jpeg_create_decompress(&decoder);
            decoder.progress = &progress_.standard;
            // The library's memory for one picture (the quantiser's and multi-scan decoding's
            // whole-picture buffers among others) keeps to the bound of our own blocks, so that
            // a small file with a huge header cannot make it allocate gigabytes.
            decoder.mem->max_memory_to_use = static_cast<long>(kMaxGlobalBlockBytes);
            jpeg_stdio_src(&decoder, file_);
        });
    }
    ~JpegSession() {
        jpeg_destroy_decompress(&decoder);
        std::fclose(file_);
    }
    JpegSession(const JpegSession&) = delete;
    JpegSession& operator=(const JpegSession&) = delete;

    // Runs step with the library's errors coming back here: false when the library reported one,
    // and without running it when the decompressor could not be made.
    template <class Step>
    bool Run(Step&& step) {
        return created_ && Guarded(step);
    }

    jpeg_decompress_struct decoder{};

private:
    // The library jumps out of step, so step must hold no object with a destructor across a
    // library call.
    template <class Step>
    bool Guarded(Step&& step) {
        if (setjmp(errors_.recovery) != 0) {
            return false;
        }
        step();
        return true;
    }

    std::FILE* file_;
    JpegErrorManager errors_{};
    JpegProgress progress_{};
    bool created_ = false;
};

}  // namespace

int CJpgImageImpl::Read(const CString& name, const PictureRead& read) {
    std::FILE* file = OpenRegularFileStream(TakeFileName(name));
    if (file == nullptr) {
        return 0;
    }
    JpegSession jpeg(file, read);
    jpeg_decompress_struct& decoder = jpeg.decoder;
    const PictureReadHints& hints = read.hints;
    bool gray = false;
    bool cmyk = false;
    bool fullColor = false;
    int storedOrientation = EXIF_ORIENTATION_UPRIGHT;
    const bool headerRead = jpeg.Run([&] {
        if (hints.upright) {
            jpeg_save_markers(&decoder, JPEG_APP0 + 1, 0xFFFF);
        }
        jpeg_read_header(&decoder, TRUE);
        gray = decoder.jpeg_color_space == JCS_GRAYSCALE;
        cmyk = decoder.jpeg_color_space == JCS_CMYK || decoder.jpeg_color_space == JCS_YCCK;
        if (cmyk) {
            decoder.out_color_space = JCS_CMYK;  // the library turns YCCK into CMYK
        } else if (!gray) {
            // The quantiser's map must hold red, green and blue.
            if (decoder.out_color_space != JCS_RGB) {
                ERREXIT(&decoder, JERR_CONVERSION_NOTIMPL);
            }
            if (hints.fullColor) {
                decoder.out_color_space = JCS_EXT_BGR;  // the block's byte order
                fullColor = true;
            } else {
                decoder.quantize_colors = TRUE;
                decoder.desired_number_of_colors = kColors;
            }
        }
        if (hints.upright) {
            storedOrientation = SavedOrientation(decoder);
        }
        ChooseScale(decoder, hints, storedOrientation);
    });
    if (!headerRead) {
        return 0;
    }

    // The block is made before the library starts decoding, so that a picture beyond the
    // pixel-block bound is refused before any decoding work.
    if (Create(static_cast<int>(decoder.output_width), static_cast<int>(decoder.output_height),
               cmyk || fullColor ? 24 : 8, -1) == 0) {
        return 0;
    }
    orientation = storedOrientation;
    // An error until the palette is set leaves the image without a picture.
    bool blockIsProvisional = true;
    const bool decoded = jpeg.Run([&] {
        jpeg_start_decompress(&decoder);
        if (decoder.output_components != (cmyk        ? 4
                                          : fullColor ? 3
                                                      : 1) ||
            decoder.output_width != static_cast<JDIMENSION>(width) ||
            decoder.output_height != static_cast<JDIMENSION>(height)) {
            ERREXIT(&decoder, JERR_BAD_STATE);
        }
        if (gray) {
            SetGrayPalette(256);
        } else if (!cmyk && !fullColor) {
            SetPalette(decoder.actual_number_of_colors, decoder.colormap[0], decoder.colormap[1],
                       decoder.colormap[2]);
        }
        blockIsProvisional = false;

        const JDIMENSION width = decoder.output_width;
        JSAMPARRAY rowBuffer = (*decoder.mem->alloc_sarray)(
            reinterpret_cast<j_common_ptr>(&decoder), JPOOL_IMAGE,
            width * static_cast<JDIMENSION>(decoder.output_components), 1);
        while (decoder.output_scanline < decoder.output_height) {
            // The file's first line is the top of the picture, the last row of the bottom-up
            // block.
            const int y = height - 1 - static_cast<int>(decoder.output_scanline);
            if (jpeg_read_scanlines(&decoder, rowBuffer, 1) != 1) {
                ERREXIT(&decoder, JERR_INPUT_EMPTY);
            }
            BYTE* row = bits + static_cast<std::size_t>(y) * effWidth;
            if (cmyk) {
                CmykRowToBgr(rowBuffer[0], width, decoder.saw_Adobe_marker, row);
            } else {
                std::memcpy(row, rowBuffer[0], width * (fullColor ? 3 : 1));
            }
        }
        jpeg_finish_decompress(&decoder);
    });
    if (!decoded) {
        if (blockIsProvisional) {
            ReleaseBlock();
        }
        return 0;
    }
    return 1;
}
