// GDI objects and logical palettes. A palette holds up to 256 entries.
// Implemented in platform/gdi/gdi.cpp (palettes) and platform/gdi/font.cpp (fonts).
#pragma once

#include "platform/base/win_types.h"
#include "platform/gdi/dib_types.h"

inline constexpr int DEFAULT_PALETTE = 15;

HPALETTE CreatePalette(const LOGPALETTE* description);
// Index of the entry with the smallest squared RGB distance; the lowest index on a tie.
// CLR_INVALID when the palette is null or empty.
UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color);
// Copies up to count entries from start; returns the number copied (0 for a null palette,
// or when start is beyond the last entry).
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);
// For a palette writes its entry count as a WORD into buffer (size >= 2) and returns 2.
int GetObject(HGDIOBJ object, int size, void* buffer);
// Stock objects are never freed; DeleteObject on them succeeds and does nothing.
HGDIOBJ GetStockObject(int which);
BOOL DeleteObject(HGDIOBJ object);

// The framework's owner of a GDI handle.
class CGdiObject {
public:
    CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    virtual ~CGdiObject();

    HGDIOBJ m_hObject = nullptr;

    BOOL Attach(HGDIOBJ object);
    HGDIOBJ Detach();
    BOOL DeleteObject();
};

class CPalette : public CGdiObject {
public:
    BOOL CreatePalette(const LOGPALETTE* description);
    operator HPALETTE() const;  // NOLINT: the framework's handle conversion
    int GetEntryCount() const;
    UINT GetNearestPaletteIndex(COLORREF color) const;
    UINT GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const;
};
