// The text side of CDC: fonts, text output and the device's resolution.
#include <string_view>

#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/text_drawing.h"

// Without a device context nothing changes and null is returned. An unset font is reported as the
// stock system font, so the caller always gets a font object to select back.
CFont* CDC::SelectObject(CFont* font) {
    if (!m_hDC)
        return nullptr;
    HFONT previous = m_hDC->font ? m_hDC->font : StockSystemFont();
    // A null font clears the selection; text then falls back to the stock system font.
    m_hDC->font = font ? static_cast<HFONT>(*font) : nullptr;
    return CFont::FromHandle(previous);
}

namespace {

// Gathers the context's font, text colour and background settings for one call; the string_view
// refers to the caller's buffer without copying it.
TextRequest RequestOf(const DeviceContext& context, int x, int y, const char* text, int length) {
    TextRequest request;
    request.x = x;
    request.y = y;
    request.text = std::string_view(text, static_cast<std::size_t>(length));
    request.font = (context.font ? context.font : StockSystemFont())->logFont;
    request.textColor = context.textColor;
    request.bkMode = context.bkMode;
    request.bkColor = context.bkColor;
    return request;
}

}  // namespace

BOOL CDC::TextOut(int x, int y, const char* text, int length) {
    if (!m_hDC || !m_hDC->surface || !text || length < 0)
        return FALSE;
    // Empty text counts as success without touching the surface.
    if (length == 0)
        return TRUE;
    return DrawTextOnSurface(*m_hDC->surface, RequestOf(*m_hDC, x, y, text, length)) ? TRUE
                                                                                      : FALSE;
}

SIZE CDC::GetTextExtent(const char* text, int length) const {
    SIZE size{0, 0};
    // No context, null text or a non-positive length leaves the extent at 0 by 0.
    if (m_hDC && text && length > 0)
        MeasureText(RequestOf(*m_hDC, 0, 0, text, length), &size);
    return size;
}

int CDC::GetDeviceCaps(int index) const {
    if (!m_hDC)
        return 0;
    // Only LOGPIXELSY is answered; any other index yields 0.
    return index == LOGPIXELSY ? m_hDC->logPixelsY : 0;
}
