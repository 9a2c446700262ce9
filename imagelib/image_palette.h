// A picture's logical palette.
#pragma once

#include "platform/gdi/gdi.h"

// A palette holds at most this many entries.
inline constexpr int kMaxPaletteEntries = 256;

class CImagePalette : public CPalette {
public:
    ~CImagePalette() override;

    // Makes the palette from count entries of the three arrays. 0 when a palette is already held
    // or the description cannot be allocated (also for a negative count), else 1, also when no
    // palette could be made of the entries (the object then holds none).
    int CreateFromArrays(int count, const BYTE* red, const BYTE* green, const BYTE* blue);
    // An object without a palette gives CLR_INVALID. Callers that may have no object at all test
    // the pointer first.
    UINT NearestIndex(BYTE r, BYTE g, BYTE b) const;
    // 0 for an index outside 0 to 255 or beyond the palette's entries (or without a palette).
    int GetEntry(int index, BYTE* r, BYTE* g, BYTE* b) const;
};

// Colour table of a packed DIB from a palette (the stock default palette when null): mode 1 writes
// the index form, any other the RGBQUAD form, in which entries beyond the palette's become black.
// 0 when lpbi is null, else 1.
int FillDibColorTable(BITMAPINFOHEADER* lpbi, HPALETTE palette, int mode);
// A new palette from the block's colour table, or null when it has none.
HPALETTE CreateDibPalette(const BITMAPINFOHEADER* lpbi, BYTE flags);

// The grey ramp of an indexed depth (1, 2, 4 or 8): level i of a b-bit picture is
// i × 255 / (2^b − 1). Writes the 2^depth levels to levels and returns their count.
int MakeGrayLevels(int depth, BYTE* levels);
