/*
 * Wraps a GDI logical palette in CImagePalette and moves colours between palettes and a packed
 * DIB's colour table. Every palette is built from a LOGPALETTE description allocated in local
 * memory. The description is filled, passed to CreatePalette and freed at once. FillDibColorTable
 * writes a block's table either as 16-bit indices into the selected palette or as RGBQUADs copied
 * from a palette. CreateDibPalette goes the other way, from a block's table to a new palette.
 * MakeGrayLevels gives a full-range grey ramp for an indexed depth.
 */
#include "imagelib/image_palette.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "imagelib/packed_dib.h"
#include "platform/base/global_memory.h"
#include "platform/gdi/gdi_objects.h"  // the stock object's type, for the handle cast

namespace {

constexpr WORD kPaletteVersion = 0x300;

// A LOGPALETTE description of count entries in fixed local memory, or null.
LOGPALETTE* AllocPaletteDescription(std::size_t count) {
    // The header up to the variable-length palPalEntry array plus exactly count entries, so 256
    // entries take that offset plus 1024 bytes.
    const std::size_t bytes = offsetof(LOGPALETTE, palPalEntry) + count * sizeof(PALETTEENTRY);
    // LPTR is fixed, zero-filled memory, so the result is usable directly as a pointer.
    auto* description = static_cast<LOGPALETTE*>(LocalAlloc(LPTR, bytes));
    if (!description)
        return nullptr;
    description->palVersion = kPaletteVersion;
    description->palNumEntries = static_cast<WORD>(count);
    return description;
}

}  // namespace

// ---- CImagePalette ----

CImagePalette::~CImagePalette() {
    DeleteObject();
}

int CImagePalette::CreateFromArrays(int count, const BYTE* red, const BYTE* green,
                                    const BYTE* blue) {
    // A second palette is refused: the object must be deleted first, as ReleasePalette does by
    // deleting the whole object.
    if (m_hObject || count < 0)
        return 0;
    LOGPALETTE* description = AllocPaletteDescription(static_cast<std::size_t>(count));
    if (!description)
        return 0;
    for (int i = 0; i < count; ++i) {
        description->palPalEntry[i] = PALETTEENTRY{red[i], green[i], blue[i], 0};
    }
    CreatePalette(description);
    // The description is needed only during CreatePalette, so it is freed straight after.
    LocalFree(description);
    return 1;
}

UINT CImagePalette::NearestIndex(BYTE r, BYTE g, BYTE b) const {
    return GetNearestPaletteIndex(RGB(r, g, b));
}

int CImagePalette::GetEntry(int index, BYTE* r, BYTE* g, BYTE* b) const {
    // Only the 0 to 255 range is checked here; an index past the palette's entries fails inside
    // GetPaletteEntries, which then returns 0.
    if (index < 0 || index >= kMaxPaletteEntries)
        return 0;
    PALETTEENTRY entry{};
    if (GetPaletteEntries(static_cast<UINT>(index), 1, &entry) == 0)
        return 0;
    *r = entry.peRed;
    *g = entry.peGreen;
    *b = entry.peBlue;
    return 1;
}

// ---- Colour tables ----

int FillDibColorTable(BITMAPINFOHEADER* lpbi, HPALETTE palette, int mode) {
    if (!palette)
        palette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    if (!lpbi)
        return 0;
    DWORD n = DibColorCount(lpbi);
    // A block whose biClrUsed is 3 with BI_BITFIELDS keeps its three masks where the table would
    // be, and they are left untouched.
    if (n == 3 && lpbi->biCompression == BI_BITFIELDS)
        return 1;  // the three masks
    if (n == 0)
        return 1;
    BYTE* table = reinterpret_cast<BYTE*>(lpbi) + lpbi->biSize;
    // Index form for DIB_PAL_COLORS: entry i is the WORD i, so pixel index i maps to entry i of
    // the palette selected into the device context.
    if (mode == 1) {
        auto* words = reinterpret_cast<WORD*>(table);
        for (DWORD i = 0; i < n; ++i)
            words[i] = static_cast<WORD>(i);
        return 1;
    }
    // The local entries array holds at most 256, so any table entries beyond that are not written.
    n = std::min<DWORD>(n, kMaxPaletteEntries);
    PALETTEENTRY entries[kMaxPaletteEntries] = {};
    GetPaletteEntries(palette, 0, n, entries);
    auto* quads = reinterpret_cast<RGBQUAD*>(table);
    for (DWORD i = 0; i < n; ++i) {
        // RGBQUAD stores blue, green, red, the reverse of PALETTEENTRY.
        quads[i] = RGBQUAD{entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
    }
    return 1;
}

HPALETTE CreateDibPalette(const BITMAPINFOHEADER* lpbi, BYTE flags) {
    if (!lpbi)
        return nullptr;
    const WORD n = static_cast<WORD>(DibColorCount(lpbi));
    if (n == 0)
        return nullptr;
    LOGPALETTE* description = AllocPaletteDescription(n);
    if (!description)
        return nullptr;
    const auto* table =
        reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(lpbi) + lpbi->biSize);
    for (WORD i = 0; i < n; ++i) {
        // The caller's flags go into every entry's peFlags.
        description->palPalEntry[i] =
            PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, flags};
    }
    HPALETTE palette = CreatePalette(description);
    LocalFree(description);
    return palette;
}

int MakeGrayLevels(int depth, BYTE* levels) {
    const int count = 1 << depth;
    for (int i = 0; i < count; ++i) {
        // Spreads levels evenly over 0 to 255: depth 2 gives 0, 85, 170, 255, and depth 8 fills
        // 256 bytes.
        levels[i] = static_cast<BYTE>(i * 255 / (count - 1));
    }
    return count;
}
