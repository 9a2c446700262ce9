/*
 * Reads a picture with its hints and, once it holds pixels, shrinks it to the show area and turns
 * it upright, keeping its orientation field true to its pixels.
 */
#include "slideshow/picture_preparation.h"

#include "imagelib/codecs/exif_orientation.h"
#include "imagelib/image_file.h"
#include "imagelib/picture_convert.h"
#include "imagelib/picture_fit.h"
#include "imagelib/picture_turn.h"
#include "imagelib/rgb_lines.h"

namespace {

// Shrinks before turning, so that the turn moves the fewer pixels; the area is turned instead.
void ShrinkStored(CImageImpl& picture, const PictureReadHints& hints, int orientation,
                  const std::atomic<bool>* cancel) {
    if (hints.fitWidth <= 0 || hints.fitHeight <= 0)
        return;
    // Run-length rows are unpacked before shrinking; if that fails, the picture keeps its full
    // size.
    if (!HasPlainRows(picture) && !DecodeRunLengthRows(picture))
        return;
    // Example: with a side-swapping orientation and a 1920 × 1080 fit, the stored picture is
    // shrunk to fit 1080 × 1920, so after the turn it fits 1920 × 1080.
    const bool swaps = OrientationSwapsSides(orientation);
    ShrinkToFit(picture, swaps ? hints.fitHeight : hints.fitWidth,
                swaps ? hints.fitWidth : hints.fitHeight, cancel);
}

}  // namespace

CImageFile* ReadPreparedPicture(const CString& path, const PictureReadHints& hints,
                                const std::atomic<bool>* cancel) {
    auto* file = new CImageFile(path, IMAGE_FORMAT_UNKNOWN, cancel, &hints);
    CImageImpl* picture = file->GetImpl();
    if (!file->IsValid())
        return file;
    // Without hints.upright the orientation counts as upright, so the shrink swaps no sides.
    const int orientation = hints.upright ? picture->orientation : EXIF_ORIENTATION_UPRIGHT;
    ShrinkStored(*picture, hints, orientation, cancel);
    // The orientation is reset only when the turn succeeds, so after a failed turn it still
    // describes the pixels.
    if (TurnUpright(*picture, orientation))
        picture->orientation = EXIF_ORIENTATION_UPRIGHT;
    return file;
}
