// A picture's logical palette.
#pragma once

#include "platform/gdi.h"

class CImagePalette : public CPalette {
public:
    ~CImagePalette() override;

    // Makes the palette from count entries of the three arrays. 0 when a palette is already held
    // or the description cannot be allocated, else 1.
    int CreateFromArrays(int count, const BYTE* red, const BYTE* green, const BYTE* blue);
    // Both accept a null object: that is, no palette.
    UINT NearestIndex(BYTE r, BYTE g, BYTE b) const;
    int GetEntry(int index, BYTE* r, BYTE* g, BYTE* b) const;
};

// Colour table of a packed DIB from a palette: mode 1 writes the index form, any other the RGBQUAD form.
int FillDibColorTable(BITMAPINFOHEADER* lpbi, HPALETTE palette, int mode);
// A new palette from the block's colour table, or null when it has none.
HPALETTE CreateDibPalette(const BITMAPINFOHEADER* lpbi, BYTE flags);
