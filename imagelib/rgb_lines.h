// A picture's colours as writers of other formats need them: the colour behind each palette index,
// and whole lines as red-green-blue bytes, whatever the depth. Nothing is read outside the block.
#pragma once

#include <vector>

#include "platform/base/win_types.h"
#include "platform/gdi/dib_source.h"

class CImageImpl;

// 256 colours as red, green, blue byte triples.
using IndexColors = BYTE[256 * 3];

// Whether the picture's pixels lie in plain rows: a block whose rows are neither run-length encoded
// nor of a depth other than 1, 2, 4, 8, 16, 24 or 32.
bool HasPlainRows(const CImageImpl& image);

// The colour of every index of a picture of 8 bits or fewer: its palette's entries; without a
// palette its block's own colour table when that holds colours (what drawing shows), else a grey
// ramp over the depth's levels. Entries beyond those are black.
void GetIndexColors(CImageImpl& image, IndexColors rgb);

// Reads the lines of a picture with plain rows (HasPlainRows) as red-green-blue bytes.
class RgbLineReader {
public:
    explicit RgbLineReader(CImageImpl& image);

    // Line y, 0 the top line of the picture, as width × 3 bytes.
    void ReadLine(int y, BYTE* rgb);

private:
    CImageImpl& image_;
    IndexColors indexColors_ = {};
    DibSource deep_;                     // 16 and 32 bits: how the rasterizer reads them
    std::vector<std::uint32_t> colors_;  // one line of them as 0xFFRRGGBB
};
