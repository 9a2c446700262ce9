/*
 * Converts background colours between COLORREF values and their texts. The file's six hex digits
 * keep COLORREF's own byte order, while ParseWebColor reads '#RRGGBB' through ReadHexPrefix and
 * then reorders the bytes.
 */
#include "settings/color_text.h"

#include <cstdio>

#include "platform/base/text_compare.h"

CString FormatSettingsColor(COLORREF color) {
    CString text;
    text.Format("%06X", static_cast<unsigned int>(color));
    return text;
}

COLORREF ParseSettingsColor(const char* text) {
    unsigned int color = 0;
    std::sscanf(text, "%06X", &color);
    return color;
}

HexPrefix ReadHexPrefix(std::string_view text, std::size_t most) {
    HexPrefix prefix;
    for (char c : text.substr(0, most)) {
        const int digit = HexDigit(c);
        if (digit < 0)
            break;
        prefix.value = prefix.value * 16 + static_cast<COLORREF>(digit);
        ++prefix.digits;
    }
    return prefix;
}

std::optional<COLORREF> ParseWebColor(std::string_view text) {
    constexpr std::size_t kDigits = 6;
    if (text.size() != 1 + kDigits || text[0] != '#')
        return std::nullopt;
    const HexPrefix rgb = ReadHexPrefix(text.substr(1), kDigits);
    if (rgb.digits != kDigits)
        return std::nullopt;
    // For "#102040", rgb.value is 0x102040, so red is 0x10 (shifted down 16), green 0x20 and blue
    // 0x40; RGB then puts red in the low byte.
    return RGB(static_cast<BYTE>(rgb.value >> 16), static_cast<BYTE>(rgb.value >> 8),
               static_cast<BYTE>(rgb.value));
}
