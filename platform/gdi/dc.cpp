/*
 * Keeps each device context's drawing state in its DeviceContext and fills rectangles straight
 * into its Surface's pixels. The free functions change the palette and stretch mode on an HDC. CDC
 * wraps an HDC, forwards to those functions and records the CPalette it last selected, so
 * SelectPalette can hand that palette back. MemoryDC owns a DeviceContext and points m_hDC at it.
 */
#include "platform/gdi/dc.h"

#include <algorithm>

#include "platform/gdi/dib_draw.h"
#include "platform/gdi/gdi_objects.h"

namespace {

HPALETTE StockPalette() {
    return static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
}

HPALETTE SelectedPalette(const DeviceContext& dc) {
    return dc.palette ? dc.palette : StockPalette();
}

}  // namespace

// The surface holds true colour, so a palette affects only what DIB_PAL_COLORS tables name;
// forceBackground has nothing to choose between.
HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL /*forceBackground*/) {
    if (!hdc || !palette)
        return nullptr;
    // When none was selected, the previous palette is reported as the stock one rather than null,
    // so selecting the result back is well defined.
    HPALETTE previous = SelectedPalette(*hdc);
    hdc->palette = palette;
    return previous;
}

UINT RealizePalette(HDC hdc) {
    if (!hdc)
        return 0;
    return static_cast<UINT>(SelectedPalette(*hdc)->entries.size());
}

// Every mode draws with the nearest-pixel rule of COLORONCOLOR.
int SetStretchBltMode(HDC hdc, int mode) {
    // Only the value is stored: it is range-checked, then returned by the next call.
    if (!hdc || mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    const int previous = hdc->stretchMode;
    hdc->stretchMode = mode;
    return previous;
}

CDC::CDC() = default;

CDC::~CDC() {
    // Detaching first leaves the borrowed handle alone when the wrapper is destroyed.
    if (tempPalette_)
        tempPalette_->Detach();
}

CPalette* CDC::SelectPalette(CPalette* palette, BOOL forceBackground) {
    if (!m_hDC || !palette)
        return nullptr;
    HPALETTE handle = *palette;
    if (!handle)
        return nullptr;
    HPALETTE previous = ::SelectPalette(m_hDC, handle, forceBackground);
    CPalette* known = selectedPalette_;
    const HPALETTE knownHandle = selectedHandle_;
    selectedPalette_ = palette;
    selectedHandle_ = handle;
    // The caller's own CPalette is handed back only while its recorded handle is the one just
    // replaced. Selecting A then B returns A, while a first selection returns the wrapper around
    // the stock palette.
    if (known && knownHandle == previous)
        return known;
    if (!tempPalette_)
        tempPalette_ = std::make_unique<CPalette>();
    // The wrapper is reused, so a pointer returned by an earlier call now names this previous
    // palette.
    tempPalette_->Detach();
    tempPalette_->Attach(previous);
    return tempPalette_.get();
}

UINT CDC::RealizePalette() {
    return ::RealizePalette(m_hDC);
}

void CDC::FillSolidRect(const RECT* rect, COLORREF color) {
    if (!rect)
        return;
    FillSolidRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, color);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
    if (!m_hDC)
        return;
    // The background colour is set even when nothing is drawn.
    m_hDC->bkColor = color;
    Surface* surface = m_hDC->surface;
    if (!surface || cx <= 0 || cy <= 0)
        return;
    // Clipping in 64 bits keeps x + cx from overflowing: x = -10, cx = 30 on a width of 15 fills
    // columns 0 to 14.
    const std::int64_t left = std::max<std::int64_t>(x, 0);
    const std::int64_t top = std::max<std::int64_t>(y, 0);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{x} + cx, surface->width);
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{y} + cy, surface->height);
    if (left >= right || top >= bottom)
        return;
    const std::uint32_t pixel = SurfacePixel(color);
    for (std::int64_t row = top; row < bottom; ++row) {
        std::uint32_t* line = surface->Row(static_cast<int>(row));
        std::fill(line + left, line + right, pixel);
    }
    // The changed area is reported with right and bottom exclusive, as the fill loop uses them.
    surface->MarkChanged(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                         static_cast<int>(bottom));
}

int CDC::SetBkMode(int mode) {
    if (!m_hDC || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    const int previous = m_hDC->bkMode;
    m_hDC->bkMode = mode;
    return previous;
}

COLORREF CDC::SetTextColor(COLORREF color) {
    if (!m_hDC)
        return CLR_INVALID;
    const COLORREF previous = m_hDC->textColor;
    m_hDC->textColor = color;
    return previous;
}

MemoryDC::MemoryDC(Surface* surface) {
    context_.surface = surface;
    // m_hDC points at the member context, so it is valid only as long as this object lives.
    m_hDC = &context_;
}

MemoryDC::~MemoryDC() {
    // Cleared so that the base class holds no handle to a member that is about to be destroyed.
    m_hDC = nullptr;
}
