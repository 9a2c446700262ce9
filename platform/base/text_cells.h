// Widths of UTF-8 texts in half-width cells, for layouts that count a text's width in characters.
#pragma once

#include <string_view>

// The width of a UTF-8 text in half-width cells: East Asian wide and fullwidth characters count
// two, every other character one (the byte count of the same text in the Japanese code page).
// A byte that starts no valid character counts one.
int TextCells(std::string_view text);
