/*
 * Implements logical palettes, the stock default palette, handle deletion and the CGdiObject and
 * CPalette wrappers. A PaletteObject's pointer is the HPALETTE itself; CreatePalette copies the
 * caller's entries into it, and the query functions read its entries vector directly. DeleteObject
 * frees objects not marked stock, and for stock ones only reports success, so the static default
 * palette survives. CGdiObject holds at most one handle: Attach refuses a second, Detach gives it
 * up without freeing it, and the destructor deletes whatever is still attached.
 */
#include "platform/gdi/gdi.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi_objects.h"

namespace {

constexpr UINT kMaxPaletteEntries = 256;

// The 20 static colours of the classic system palette: the first ten and the last ten entries.
PaletteObject& DefaultPalette() {
    // Built once on first use, and marked stock so that DeleteObject never tries to free this
    // static object.
    static PaletteObject palette = [] {
        PaletteObject p;
        p.stock = true;
        const BYTE colors[20][3] = {
            {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
            {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
            {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
            {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
        };
        for (const auto& c : colors)
            p.entries.push_back(PALETTEENTRY{c[0], c[1], c[2], 0});
        return p;
    }();
    return palette;
}

}  // namespace

HPALETTE CreatePalette(const LOGPALETTE* description) {
    // Rejects zero entries as well as more than 256, so every palette created here is non-empty.
    if (!description || description->palNumEntries == 0 ||
        description->palNumEntries > kMaxPaletteEntries) {
        return nullptr;
    }
    auto* palette = new PaletteObject;
    palette->entries.assign(description->palPalEntry,
                            description->palPalEntry + description->palNumEntries);
    return palette;
}

UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color) {
    if (!palette || palette->entries.empty())
        return CLR_INVALID;
    const int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    UINT best = 0;
    int bestDistance = 0x7FFFFFFF;
    for (UINT i = 0; i < palette->entries.size(); ++i) {
        const PALETTEENTRY& e = palette->entries[i];
        const int dr = e.peRed - r, dg = e.peGreen - g, db = e.peBlue - b;
        // Example: for pure red against the default palette, entry 13 {255, 0, 0} has distance 0
        // and beats entry 1 {128, 0, 0} at 127 × 127 = 16129.
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {  // strict: the lowest index wins a tie
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
    if (!palette || start >= palette->entries.size())
        return 0;
    // start is below the entry count after the check above, so the subtraction cannot wrap; with
    // 20 entries, start 18 and count 5 copies 2.
    const UINT n = std::min<UINT>(count, static_cast<UINT>(palette->entries.size()) - start);
    // With a null entries pointer it only returns the count that would be copied.
    if (entries)
        std::memcpy(entries, palette->entries.data() + start, n * sizeof(PALETTEENTRY));
    return n;
}

int GetObject(HGDIOBJ object, int size, void* buffer) {
    // Palettes are the only objects described; a font or a null handle yields 0.
    auto* palette = dynamic_cast<PaletteObject*>(object);
    if (!palette || size < static_cast<int>(sizeof(WORD)) || !buffer)
        return 0;
    const WORD count = static_cast<WORD>(palette->entries.size());
    std::memcpy(buffer, &count, sizeof(count));
    return sizeof(count);
}

HGDIOBJ GetStockObject(int which) {
    if (which == DEFAULT_PALETTE)
        return &DefaultPalette();
    return nullptr;
}

BOOL DeleteObject(HGDIOBJ object) {
    if (!object)
        return FALSE;
    if (!object->stock)
        delete object;
    return TRUE;
}

CGdiObject::~CGdiObject() {
    DeleteObject();
}

BOOL CGdiObject::Attach(HGDIOBJ object) {
    // Refusing while a handle is held keeps an overwrite from losing the old one.
    if (!object || m_hObject)
        return FALSE;
    m_hObject = object;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ object = m_hObject;
    m_hObject = nullptr;
    return object;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject)
        return FALSE;
    return ::DeleteObject(Detach());
}

BOOL CPalette::CreatePalette(const LOGPALETTE* description) {
    return Attach(::CreatePalette(description));
}

CPalette::operator HPALETTE() const {
    return static_cast<HPALETTE>(m_hObject);
}

int CPalette::GetEntryCount() const {
    WORD count = 0;
    // With no palette attached GetObject returns 0, so the count reads 0.
    return GetObject(m_hObject, sizeof(count), &count) ? count : 0;
}

UINT CPalette::GetNearestPaletteIndex(COLORREF color) const {
    return ::GetNearestPaletteIndex(*this, color);
}

UINT CPalette::GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const {
    return ::GetPaletteEntries(*this, start, count, entries);
}
