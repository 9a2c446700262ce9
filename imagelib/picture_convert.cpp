/*
 * Converts a picture in place through a temporary CImageImpl: a new block is created in it, filled
 * from the picture, and the two blocks are swapped. The temporary's destructor then frees the old
 * block. On any failure before the swap the picture is left as it was. Colour type, palette and
 * transparent index stay with the picture, because SwapBlocks exchanges only the block and its
 * geometry. AdoptBlock then puts a palette picture's new table into index form for drawing.
 */
#include "imagelib/picture_convert.h"

#include <algorithm>
#include <utility>

#include "imagelib/image_impl.h"
#include "imagelib/pixel_rows.h"
#include "imagelib/rgb_lines.h"
#include "platform/gdi/dib_rle.h"

namespace {

// Gives the picture the new block; a palette picture's colour table goes into index form.
void AdoptBlock(CImageImpl& image, CImageImpl& converted) {
    // After the swap the temporary owns the old block and frees it when it goes out of scope.
    SwapBlocks(image, converted);
    if (image.imagePalette && image.depth <= 8)
        FillDibColorTable(image.lpbi, static_cast<HPALETTE>(*image.imagePalette), 1);
}

// Writes the indices of the decoded spans into a picture of plain rows.
class RowsFromRuns : public RleReceiver {
public:
    explicit RowsFromRuns(CImageImpl& target) : target_(target) {}
    void Span(const RleSpan& span) override {
        if (span.row < 0 || span.row >= target_.height)
            return;
        // Spans are clipped to the picture's width: a span at x 98 with count 5 in a 100-wide
        // picture writes only x 98 and 99.
        const std::int64_t end = std::min<std::int64_t>(span.x + span.count, target_.width);
        for (std::int64_t x = std::max<std::int64_t>(span.x, 0); x < end; ++x) {
            target_.SetIndex(static_cast<int>(x), static_cast<int>(span.row),
                             span.IndexAt(x - span.x));
        }
    }
    void RowDone(std::int64_t) override {}

private:
    CImageImpl& target_;
};

}  // namespace

// orientation is not exchanged, and neither is the palette, colour type or transparent index.
void SwapBlocks(CImageImpl& a, CImageImpl& b) {
    std::swap(a.bits, b.bits);
    std::swap(a.lpbi, b.lpbi);
    std::swap(a.width, b.width);
    std::swap(a.height, b.height);
    std::swap(a.depth, b.depth);
    std::swap(a.effWidth, b.effWidth);
}

void SwapPicture(CImageImpl& a, CImageImpl& b) {
    SwapBlocks(a, b);
    std::swap(a.colorType, b.colorType);
    std::swap(a.transparentIndex, b.transparentIndex);
    std::swap(a.imagePalette, b.imagePalette);
}

int ConvertToRgb24(CImageImpl& image) {
    if (!HasPlainRows(image))
        return 0;
    CImageImpl converted;
    if (!converted.Create(image.width, image.height, 24, COLOR_TYPE_RGB))
        return 0;
    RgbLineReader lines(image);
    for (int y = 0; y < image.height; ++y) {
        // The block's rows are bottom-up, so line y goes to block row height − 1 − y.
        BYTE* row =
            converted.bits + static_cast<std::size_t>(image.height - 1 - y) * converted.effWidth;
        lines.ReadLine(y, row);
        // Exchanges the first and third byte of each pixel of the line just read before the row is
        // kept.
        SwapRedBlue(row, image.width * 3);
    }
    AdoptBlock(image, converted);
    image.colorType = COLOR_TYPE_RGB;
    return 1;
}

int WidenIndexDepth(CImageImpl& image, int newDepth) {
    // Only widening to 4 or 8 bits is allowed, for example 1 to 4 bits; the same depth or a 2-bit
    // target returns 0.
    if (!HasPlainRows(image) || image.depth >= newDepth || (newDepth != 4 && newDepth != 8))
        return 0;
    CImageImpl converted;
    if (!converted.Create(image.width, image.height, newDepth, image.colorType))
        return 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Copying index by index lets GetIndex and SetIndex handle the bit packing of both
            // depths.
            converted.SetIndex(x, y, image.GetIndex(x, y));
        }
    }
    AdoptBlock(image, converted);
    return 1;
}

int DecodeRunLengthRows(CImageImpl& image) {
    if (!image.lpbi || !image.bits)
        return 0;
    const DWORD compression = image.lpbi->biCompression;
    const bool nibbles = compression == BI_RLE4;
    // RLE8 is accepted only on 8-bit pictures and RLE4 only on 4-bit ones.
    if (!(compression == BI_RLE8 && image.depth == 8) && !(nibbles && image.depth == 4))
        return 0;
    CImageImpl converted;
    if (!converted.Create(image.width, image.height, image.depth, image.colorType))
        return 0;
    RowsFromRuns receiver(converted);
    // The new block starts zero-filled, so any pixel that no span covers keeps index 0.
    DecodeRle(image.bits, image.lpbi->biSizeImage, nibbles, image.height, image.height - 1,
              receiver);
    // The new block is plain BI_RGB from AllocDib, so PixelAddress can reach its rows afterwards.
    AdoptBlock(image, converted);
    return 1;
}
