// The orientation a camera records in a JPEG's Exif block (APP1): how the stored picture must be
// turned and mirrored to stand upright.
#pragma once

#include <cstddef>
#include <cstdint>

// The orientation codes of the Exif tag 0x0112, by the stored picture's first row and column.
inline constexpr int EXIF_ORIENTATION_UPRIGHT = 1;      // top row at the top, first column left
inline constexpr int EXIF_ORIENTATION_MIRRORED = 2;     // mirrored left to right
inline constexpr int EXIF_ORIENTATION_UPSIDE_DOWN = 3;  // turned half a turn
inline constexpr int EXIF_ORIENTATION_FLIPPED = 4;      // mirrored top to bottom
inline constexpr int EXIF_ORIENTATION_TRANSPOSED = 5;   // mirrored along the main diagonal
inline constexpr int EXIF_ORIENTATION_RIGHT = 6;        // to be turned a quarter clockwise
inline constexpr int EXIF_ORIENTATION_TRANSVERSE = 7;   // mirrored along the other diagonal
inline constexpr int EXIF_ORIENTATION_LEFT = 8;         // to be turned a quarter anticlockwise

// The orientation in the data of an APP1 marker (after its length): "Exif\0\0", a TIFF header and
// the first image file directory, whose orientation entry counts. Every offset and count is
// checked against the block and nothing is followed beyond that directory. 1 (upright) when the
// block is no Exif block, is damaged, or holds no orientation or one outside 1 to 8.
int ExifOrientation(const std::uint8_t* data, std::size_t size);

// Whether the orientation swaps width and height (5 to 8).
constexpr bool OrientationSwapsSides(int orientation) {
    return orientation >= EXIF_ORIENTATION_TRANSPOSED && orientation <= EXIF_ORIENTATION_LEFT;
}
