// Widths of UTF-8 texts in half-width cells.
#include "platform/base/text_cells.h"

#include <gtest/gtest.h>

namespace {

TEST(TextCells, WideCharactersCountTwo) {
    struct Case {
        const char* text;
        int cells;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"設定から画像保存先フォルダを指定してください", 44},
        {"ﾌｧｲﾙ名", 6},  // half-width katakana count one, the kanji two
        {"対象総", 6},
        {"café", 4},
        {"ＡＢ", 4},  // fullwidth forms
        {"한국", 4},
        {"\xF0\x9F\x98\x80", 2},  // an emoji
        {"\xF0\xA0\x80\x8B", 2},  // a supplementary ideograph
        {"\xFF\xFE", 2},          // bytes that start no character
        {"\xE3\x81", 2},          // a character cut short
        {"\xC0\xAF", 2},          // an overlong form
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextCells(c.text), c.cells) << c.text;
}

}  // namespace
