/*
 * Tests the string class's slicing, searching and formatting, the string list's order and index
 * lookups, and the case-insensitive comparisons that fold only ASCII letters.
 */
#include "platform/base/cstring.h"

#include <gtest/gtest.h>

#include "platform/base/text_compare.h"

TEST(CString, SlicesAndSearches) {
    CString s("photo.tar.png");
    EXPECT_EQ(s.GetLength(), 13);
    // ReverseFind finds the last dot at 9 and Find the first at 5, so Mid(10) is the extension
    // after the last dot.
    EXPECT_EQ(s.ReverseFind('.'), 9);
    EXPECT_EQ(s.Find('.'), 5);
    EXPECT_EQ(s.Find('z'), -1);
    EXPECT_EQ(s.Mid(10), CString("png"));
    EXPECT_EQ(s.Left(5), CString("photo"));
    EXPECT_EQ(s.Right(3), CString("png"));
    // Out-of-range counts are clamped: Right(99) returns the whole string, while Mid(99) and
    // Left(-1) return empty strings.
    EXPECT_EQ(s.Right(99), s);
    EXPECT_TRUE(s.Mid(99).IsEmpty());
    EXPECT_TRUE(s.Left(-1).IsEmpty());
}

TEST(CString, FormatIsNeverCut) {
    std::string longText(5000, 'x');
    CString s;
    s.Format("[%d] %s", 7, longText.c_str());
    // The result is "[7] " (4 characters) plus 5000 x's, making 5004, so Format does not cut its
    // output at a fixed buffer length.
    EXPECT_EQ(s.GetLength(), 5004);
    EXPECT_EQ(s.Left(4), CString("[7] "));
}

TEST(CStringList, KeepsOrderAndFindsByIndex) {
    CStringList list;
    EXPECT_EQ(list.FindIndex(0), nullptr);
    for (const char* name : {"a", "b", "c", "d", "e"})
        list.AddTail(name);
    ASSERT_EQ(list.GetCount(), 5);
    for (int i = 0; i < 5; ++i) {
        POSITION p = list.FindIndex(i);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(list.GetAt(p), CString(std::string(1, static_cast<char>('a' + i))));
    }
    EXPECT_EQ(list.FindIndex(5), nullptr);
    // One past the end and a negative index both give null rather than a node.
    EXPECT_EQ(list.FindIndex(-1), nullptr);
    POSITION p = list.GetHeadPosition();
    std::string joined;
    while (p)
        joined += list.GetNext(p).c_str();
    EXPECT_EQ(joined, "abcde");
    list.RemoveAll();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
}

// Index lookups cross block boundaries, and a list filled again after RemoveAll finds its new
// nodes, not the freed blocks' ones.
TEST(CStringList, FindsEveryIndexAcrossBlocksAndAfterRemoveAll) {
    CStringList list(3);
    for (int fill = 0; fill < 2; ++fill) {
        // Values are fill*100+i, so the second fill's 100 to 106 cannot match a node left over
        // from the first fill's 0 to 9.
        const int count = fill == 0 ? 10 : 7;
        for (int i = 0; i < count; ++i)
            list.AddTail(CString(std::to_string(fill * 100 + i)));
        for (int i = 0; i < count; ++i) {
            POSITION p = list.FindIndex(i);
            ASSERT_NE(p, nullptr) << i;
            EXPECT_EQ(list.GetAt(p), CString(std::to_string(fill * 100 + i)));
        }
        EXPECT_EQ(list.FindIndex(count), nullptr);
        // The node found by index is the one the walk reaches.
        POSITION walked = list.GetHeadPosition();
        for (int i = 0; i < count - 1; ++i)
            list.GetNext(walked);
        // After count-1 steps from the head, the walk must land on the same node that FindIndex
        // returns.
        EXPECT_EQ(walked, list.FindIndex(count - 1));
        list.RemoveAll();
    }
}

TEST(TextCompare, FoldsOnlyAsciiLetters) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"JPG", "jpg", true},
        {"Jpeg", "jPEG", true},
        {"png", "pn", false},
        {"", "", true},
        {"\xC3\xA9", "\xC3\x89", false},  // é vs É: bytes compared as they are
        {"gif", "gif\x01", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(_mbsicmp(c.a, c.b) == 0, c.equal) << c.a << " vs " << c.b;
    }
    // Only the first character is compared, so "S" and "s" match once folded; the empty string
    // sorts before "s".
    EXPECT_EQ(_strnicmp("Screensaver", "s", 1), 0);
    EXPECT_NE(_strnicmp("x", "s", 1), 0);
    EXPECT_EQ(_strnicmp("", "s", 1) < 0, true);
}
