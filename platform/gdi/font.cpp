/*
 * Creates and describes logical fonts, and keeps the table of non-owning CFont wrappers behind
 * CFont::FromHandle. FromHandle builds one wrapper per handle on first use. A FontObject's
 * destructor erases that handle's entry, so a deleted font leaves no wrapper pointing at it.
 */
#include "platform/gdi/font.h"

#include <climits>
#include <cstdint>
#include <map>
#include <memory>

namespace {

// Non-owning wrappers handed out by CFont::FromHandle, one per live font.
struct WrapperRelease {
    void operator()(CFont* font) const {
        // Detaching first keeps the CGdiObject destructor from deleting a font the wrapper never
        // owned.
        font->Detach();
        delete font;
    }
};
using FontWrappers = std::map<HFONT, std::unique_ptr<CFont, WrapperRelease>>;

FontWrappers& Wrappers() {
    // Allocated and never freed, so FontObject destructors running during static destruction still
    // find a live map.
    static auto* wrappers = new FontWrappers;
    return *wrappers;
}

}  // namespace

FontObject::~FontObject() {
    Wrappers().erase(this);
}

HFONT CreateFontIndirect(const LOGFONT* description) {
    if (!description)
        return nullptr;
    auto* font = new FontObject;
    font->logFont = *description;
    // Forces termination, so a face name filling all 32 bytes still reads as a string.
    font->logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
    return font;
}

HFONT StockSystemFont() {
    static FontObject* font = [] {
        auto* stock = new FontObject;
        stock->stock = true;
        stock->logFont.lfWeight = FW_NORMAL;
        return stock;
    }();
    return font;
}

int MulDiv(int a, int b, int c) {
    if (c == 0)
        return -1;
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const std::int64_t magnitude = product < 0 ? -product : product;
    const std::int64_t divisor = c < 0 ? -static_cast<std::int64_t>(c) : c;
    // Adding half the divisor to the magnitude rounds halves away from zero: MulDiv(5, 1, 2) gives
    // (5 + 1) / 2 = 3, and MulDiv(-5, 1, 2) gives -3.
    std::int64_t quotient = (magnitude + divisor / 2) / divisor;
    if ((product < 0) != (c < 0))
        quotient = -quotient;
    if (quotient > INT_MAX || quotient < INT_MIN)
        return -1;
    return static_cast<int>(quotient);
}

BOOL CFont::CreateFontIndirect(const LOGFONT* description) {
    return Attach(::CreateFontIndirect(description));
}

CFont::operator HFONT() const {
    return static_cast<HFONT>(m_hObject);
}

BOOL CFont::GetLogFont(LOGFONT* description) const {
    const auto* font = static_cast<HFONT>(m_hObject);
    if (!font || !description)
        return FALSE;
    *description = font->logFont;
    return TRUE;
}

CFont* CFont::FromHandle(HFONT font) {
    if (!font)
        return nullptr;
    auto& wrapper = Wrappers()[font];
    if (!wrapper) {
        wrapper.reset(new CFont);
        wrapper->Attach(font);
    }
    return wrapper.get();
}
