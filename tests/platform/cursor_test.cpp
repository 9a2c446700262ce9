// The cursor resources and their text form.
#include <gtest/gtest.h>

#include <string>

#include "platform/window/cursor.h"

namespace {

// Loading resource 129 a second time must hand back the same handle. The two sums count set bits
// over all 32 by 32 pixels: every AND bit is set (1024) and no XOR bit is. Resource 130 has no
// cursor and gives nullptr.
TEST(CursorResource, InvisibleCursorHasAllAndBitsAndNoXorBits) {
    HCURSOR cursor = LoadCursorResource(129);
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(LoadCursorResource(129), cursor);
    EXPECT_EQ(cursor->width, 32);
    EXPECT_EQ(cursor->height, 32);
    EXPECT_EQ(cursor->hotX, 0);
    EXPECT_EQ(cursor->hotY, 0);
    int andBits = 0, xorBits = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            andBits += cursor->AndBit(x, y);
            xorBits += cursor->XorBit(x, y);
        }
    }
    EXPECT_EQ(andBits, 32 * 32);
    EXPECT_EQ(xorBits, 0);
    EXPECT_EQ(LoadCursorResource(130), nullptr);
}

// Rows repeats one mask row `count` times, each followed by a newline. For example, Rows("10", 2)
// gives "10\n10\n".
std::string Rows(const char* row, int count) {
    std::string rows;
    for (int i = 0; i < count; ++i)
        rows += std::string(row) + "\n";
    return rows;
}

TEST(CursorText, ReadsMasksBitByBitAndRejectsDefects) {
    // Each mask has two rows of 8 characters to match "size 8 2". Character x of a row is the bit
    // at column x, so "10000001" sets only AndBit(0,0) and AndBit(7,0). The second XOR row
    // "00000010" sets XorBit(6,1) but not XorBit(7,1).
    const std::string andRows = "and\n" + Rows("10000001", 1) + Rows("11111111", 1);
    const std::string xorRows = "xor\n" + Rows("01000000", 1) + Rows("00000010", 1);
    CursorObject cursor;
    ASSERT_TRUE(ParseCursorText(("# comment\nsize 8 2\nhotspot 7 1\n" + andRows + xorRows).c_str(),
                                &cursor));
    EXPECT_EQ(cursor.hotX, 7);
    EXPECT_TRUE(cursor.AndBit(0, 0));
    EXPECT_FALSE(cursor.AndBit(1, 0));
    EXPECT_TRUE(cursor.AndBit(7, 0));
    EXPECT_TRUE(cursor.XorBit(1, 0));
    EXPECT_TRUE(cursor.XorBit(6, 1));
    EXPECT_FALSE(cursor.XorBit(7, 1));

    // Each text differs from the accepted one by a single defect, so each rejection pins down one
    // rule. A hot spot of 8 lies outside because the columns of an 8-wide cursor run 0 to 7. Only
    // the return value is checked, and the same cursor object is reused.
    const std::string bad[] = {
        "size 8 2\n" + andRows,                           // no XOR mask
        "size 8 2\nand\n10000001\n" + xorRows,            // a row missing
        "size 8 2\nand\n1000001\n11111111\n" + xorRows,   // a short row
        "size 8 2\nand\n1000000x\n11111111\n" + xorRows,  // not a bit
        andRows + xorRows,                                // masks before the size
        "size 8 2\nhotspot 8 0\n" + andRows + xorRows,    // hot spot outside
        "size 8 2\ncolour red\n" + andRows + xorRows,     // unknown line
        "size 0 2\n" + andRows + xorRows,                 // no size
    };
    for (const std::string& text : bad) {
        EXPECT_FALSE(ParseCursorText(text.c_str(), &cursor)) << text;
    }
    // A null text is refused like a defective one.
    EXPECT_FALSE(ParseCursorText(nullptr, &cursor));
}

}  // namespace
