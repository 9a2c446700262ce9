/*
 * Counts display cells by decoding UTF-8 one character at a time and looking up each code point in
 * a sorted range table. A byte that cannot be decoded is skipped alone and counts as one cell.
 */
#include "platform/base/text_cells.h"

namespace {

// Code points of the East Asian wide and fullwidth characters, as closed ranges in order.
struct CodeRange {
    char32_t first;
    char32_t last;
};
// The ranges must stay sorted and must not overlap, because IsWide stops at the first range that
// starts above the code.
constexpr CodeRange kWideRanges[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},
    {0x23F0, 0x23F0},   {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},
    {0x2648, 0x2653},   {0x267F, 0x267F},   {0x2693, 0x2693},   {0x26A1, 0x26A1},
    {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},   {0x26CE, 0x26CE},
    {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},
    {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},
    {0x2728, 0x2728},   {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},
    {0x2757, 0x2757},   {0x2795, 0x2797},   {0x27B0, 0x27B0},   {0x27BF, 0x27BF},
    {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},   {0x2E80, 0x303E},
    {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0xA4CF},   {0xA960, 0xA97F},
    {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},
    {0xFF01, 0xFF60},   {0xFFE0, 0xFFE6},   {0x16FE0, 0x16FE4}, {0x17000, 0x18CFF},
    {0x1B000, 0x1B2FF}, {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E},
    {0x1F191, 0x1F19A}, {0x1F200, 0x1F2FF}, {0x1F300, 0x1F64F}, {0x1F680, 0x1F6FF},
    {0x1F7E0, 0x1F7EB}, {0x1F900, 0x1F9FF}, {0x1FA70, 0x1FAFF}, {0x20000, 0x2FFFD},
    {0x30000, 0x3FFFD},
};

bool IsWide(char32_t code) {
    for (const CodeRange& range : kWideRanges) {
        // Every later range starts higher still, so the rest of the table is skipped.
        if (code < range.first)
            return false;
        if (code <= range.last)
            return true;
    }
    return false;
}

// Decodes the character at text[at]; false for a byte that starts no valid UTF-8 sequence.
bool DecodeUtf8(std::string_view text, std::size_t& at, char32_t& code) {
    const auto lead = static_cast<unsigned char>(text[at]);
    int more = 0;
    if (lead < 0x80) {
        code = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        code = lead & 0x1F;
        more = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        code = lead & 0x0F;
        more = 2;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        code = lead & 0x07;
        more = 3;
    } else {
        return false;
    }
    // The check fails when fewer than more + 1 bytes remain from at; e.g. a three-byte lead with
    // only one byte after it fails.
    if (text.size() - at <= static_cast<std::size_t>(more))
        return false;
    for (int k = 1; k <= more; ++k) {
        const auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(k)]);
        if ((next & 0xC0) != 0x80)
            return false;
        // Each continuation byte adds six low bits; e.g. C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        code = (code << 6) | (next & 0x3F);
    }
    // at moves only on success, so a failed decode leaves it on the bad byte for the caller.
    at += static_cast<std::size_t>(more) + 1;
    return true;
}

}  // namespace

int TextCells(std::string_view text) {
    int cells = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        char32_t code = 0;
        if (!DecodeUtf8(text, at, code)) {
            // Skipping a single byte lets decoding resume at the next one, which may start a valid
            // character.
            ++at;
            ++cells;
            continue;
        }
        cells += IsWide(code) ? 2 : 1;
    }
    return cells;
}
