#include "imagelib/pixel_rows.h"

#include <gtest/gtest.h>

#include <vector>

#include "imagelib/image_impl.h"

namespace {

TEST(SwapRedBlue, ExchangesTheOuterBytesOfWholeGroupsOnly) {
    struct Case {
        int length;
        std::vector<BYTE> after;
    };
    const Case cases[] = {
        {8, {3, 2, 1, 6, 5, 4, 7, 8}}, {6, {3, 2, 1, 6, 5, 4, 7, 8}},
        {5, {3, 2, 1, 4, 5, 6, 7, 8}}, {2, {1, 2, 3, 4, 5, 6, 7, 8}},
        {0, {1, 2, 3, 4, 5, 6, 7, 8}}, {-3, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> row = {1, 2, 3, 4, 5, 6, 7, 8};
        SwapRedBlue(row.data(), c.length);
        EXPECT_EQ(row, c.after) << "length " << c.length;
    }
}

TEST(SetGrayPalette, EntryIIsTheFloorOf256TimesIOverLevels) {
    struct Case {
        int levels;
        int entries;
        int entry1;
        int lastEntry;
    };
    for (const Case c : {Case{256, 256, 1, 255}, Case{4, 4, 64, 192}, Case{3, 3, 85, 170},
                         Case{1000, 256, 1, 255}}) {
        CImageImpl image;
        ASSERT_NE(image.Create(4, 4, 8, -1), 0);
        EXPECT_EQ(image.SetGrayPalette(c.levels), 1);
        EXPECT_EQ(image.colorType, COLOR_TYPE_PALETTE);
        ASSERT_NE(image.imagePalette, nullptr);
        EXPECT_EQ(image.imagePalette->GetEntryCount(), c.entries) << c.levels << " levels";
        BYTE r = 0, g = 0, b = 0;
        ASSERT_EQ(image.imagePalette->GetEntry(1, &r, &g, &b), 1);
        EXPECT_TRUE(r == c.entry1 && g == c.entry1 && b == c.entry1) << c.levels << " levels";
        ASSERT_EQ(image.imagePalette->GetEntry(c.entries - 1, &r, &g, &b), 1);
        EXPECT_TRUE(r == c.lastEntry && g == c.lastEntry && b == c.lastEntry)
            << c.levels << " levels";
    }
}

}  // namespace
