#include "imagelib/picture_turn.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "imagelib/codecs/exif_orientation.h"
#include "imagelib/image_impl.h"
#include "imagelib/picture_convert.h"

namespace {

// Where the upright picture's pixel (x, y) is in the stored w × h picture; top-down rows.
struct StoredPlace {
    int x;
    int y;
};

StoredPlace StoredPlaceOf(int orientation, int x, int y, int w, int h) {
    switch (orientation) {
        case EXIF_ORIENTATION_MIRRORED:
            return {w - 1 - x, y};
        case EXIF_ORIENTATION_UPSIDE_DOWN:
            return {w - 1 - x, h - 1 - y};
        case EXIF_ORIENTATION_FLIPPED:
            return {x, h - 1 - y};
        case EXIF_ORIENTATION_TRANSPOSED:
            return {y, x};
        case EXIF_ORIENTATION_RIGHT:
            return {y, h - 1 - x};
        case EXIF_ORIENTATION_TRANSVERSE:
            return {w - 1 - y, h - 1 - x};
        case EXIF_ORIENTATION_LEFT:
            return {w - 1 - y, x};
        default:
            return {x, y};
    }
}

// Brings the picture to 8 or 24 bits in plain rows; false when it cannot.
bool MakeTurnable(CImageImpl& image) {
    if (!image.lpbi || !image.bits)
        return false;
    if (IsRunLength(image.lpbi->biCompression) || image.depth == 16 || image.depth == 32)
        return ConvertToRgb24(image) != 0;
    if (image.depth < 8)
        return WidenIndexDepth(image, 8) != 0;
    return image.depth == 8 || image.depth == 24;
}

// The colour table of an 8-bit block, which both blocks hold in full.
void CopyColorTable(const CImageImpl& from, CImageImpl& to) {
    if (from.depth != 8)
        return;
    const std::size_t entries = std::min(DibColorCount(from.lpbi), DibColorCount(to.lpbi));
    std::memcpy(reinterpret_cast<BYTE*>(to.lpbi) + to.lpbi->biSize,
                reinterpret_cast<const BYTE*>(from.lpbi) + from.lpbi->biSize,
                entries * sizeof(RGBQUAD));
}

// Fills the upright picture pixel by pixel from the stored one; bytes per pixel fixed, so the
// copy of each pixel is a plain move.
template <std::size_t PixelBytes>
void CopyTurned(const CImageImpl& stored, CImageImpl& upright, int orientation) {
    for (int y = 0; y < upright.height; ++y) {
        BYTE* out =
            upright.bits + static_cast<std::size_t>(upright.height - 1 - y) * upright.effWidth;
        for (int x = 0; x < upright.width; ++x, out += PixelBytes) {
            const StoredPlace from = StoredPlaceOf(orientation, x, y, stored.width, stored.height);
            const BYTE* in =
                stored.bits +
                static_cast<std::size_t>(stored.height - 1 - from.y) * stored.effWidth +
                static_cast<std::size_t>(from.x) * PixelBytes;
            std::memcpy(out, in, PixelBytes);
        }
    }
}

}  // namespace

int TurnUpright(CImageImpl& image, int orientation) {
    if (orientation <= EXIF_ORIENTATION_UPRIGHT || orientation > EXIF_ORIENTATION_LEFT)
        return 1;
    if (!MakeTurnable(image))
        return 0;
    const bool swaps = OrientationSwapsSides(orientation);
    const int uprightWidth = swaps ? image.height : image.width;
    const int uprightHeight = swaps ? image.width : image.height;
    CImageImpl turned;
    if (!turned.Create(uprightWidth, uprightHeight, image.depth, image.colorType))
        return 0;
    CopyColorTable(image, turned);
    if (image.depth == 8)
        CopyTurned<1>(image, turned, orientation);
    else
        CopyTurned<3>(image, turned, orientation);
    SwapBlocks(image, turned);
    return 1;
}
