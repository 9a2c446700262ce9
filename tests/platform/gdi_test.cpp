/*
 * Tests palette handling in the graphics layer: creating palettes from a LOGPALETTE description,
 * reading their entries back, finding the nearest entry to a color, the stock default palette, and
 * the CPalette wrapper. MakePalette builds each description in a byte buffer, and most tests pass
 * its handle to the free functions and then delete it. The wrapper test moves one handle in and
 * out of a CPalette with Attach and Detach, and shows that DeleteObject clears the wrapper.
 */
#include "platform/gdi/gdi.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/dib_types.h"
#include "platform/gdi/gdi_objects.h"  // handles convert to HGDIOBJ

namespace {

// A palette of the given (r, g, b) entries, built as the framework's callers build it.
HPALETTE MakePalette(const std::vector<PALETTEENTRY>& entries) {
    // This is a 4-byte header plus 4 bytes per entry. The extra 4 bytes keep the buffer at least
    // one entry long, even when the list is empty.
    std::vector<unsigned char> storage(4 + 4 * entries.size() + 4);
    auto* description = reinterpret_cast<LOGPALETTE*>(storage.data());
    description->palVersion = 0x300;
    description->palNumEntries = static_cast<WORD>(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        description->palPalEntry[i] = entries[i];
    return CreatePalette(description);
}

}  // namespace

TEST(Gdi, NearestIndexIsTheSmallestSquaredDistanceLowestIndexOnTie) {
    // Entry 3 repeats entry 0, so pure black is equally near both. The expected index 0 shows that
    // a tie goes to the lower index.
    HPALETTE palette = MakePalette({{0, 0, 0, 0},
                                    {255, 255, 255, 0},
                                    {200, 0, 0, 0},
                                    {0, 0, 0, 0},  // a duplicate of entry 0
                                    {100, 100, 100, 0}});
    ASSERT_NE(palette, nullptr);
    struct Case {
        COLORREF color;
        UINT index;
    } cases[] = {
        {RGB(0, 0, 0), 0},      {RGB(1, 1, 1), 0},    {RGB(250, 250, 250), 1}, {RGB(180, 10, 0), 2},
        {RGB(110, 90, 100), 4}, {RGB(50, 50, 50), 0},  // 7500 to black against 7500 to grey: the
                                                       // lower index
    };
    for (const Case& c : cases) {
        // Worked value: RGB(110, 90, 100) is 100 + 100 + 0 = 200 from grey, but 8100 + 8100 +
        // 10000 = 26200 from entry 2, so index 4 wins.
        EXPECT_EQ(GetNearestPaletteIndex(palette, c.color), c.index) << std::hex << c.color;
    }
    EXPECT_EQ(GetNearestPaletteIndex(nullptr, RGB(0, 0, 0)), CLR_INVALID);
    DeleteObject(palette);
}

TEST(Gdi, CreatePaletteRefusesEmptyAndOversizedDescriptions) {
    EXPECT_EQ(CreatePalette(nullptr), nullptr);
    // The accepted sizes run from 1 to 256 entries: an empty list and 257 entries are both
    // refused, while 256 is accepted.
    EXPECT_EQ(MakePalette({}), nullptr);
    EXPECT_EQ(MakePalette(std::vector<PALETTEENTRY>(257)), nullptr);
    HPALETTE full = MakePalette(std::vector<PALETTEENTRY>(256));
    EXPECT_NE(full, nullptr);
    DeleteObject(full);
}

TEST(Gdi, GetPaletteEntriesCopiesWhatExists) {
    HPALETTE palette = MakePalette({{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}});
    PALETTEENTRY out[4] = {};
    // Starting at index 1 and asking for 4 entries copies only the 2 that exist, so out[0] is
    // entry 1 and out[1] is entry 2.
    EXPECT_EQ(GetPaletteEntries(palette, 1, 4, out), 2u);
    EXPECT_EQ(out[0].peRed, 4);
    EXPECT_EQ(out[1].peBlue, 9);
    EXPECT_EQ(GetPaletteEntries(palette, 3, 1, out), 0u);
    EXPECT_EQ(GetPaletteEntries(nullptr, 0, 1, out), 0u);
    WORD count = 0;
    // With a WORD-sized buffer, GetObject writes the entry count and returns the 2 bytes it wrote.
    // A 1-byte buffer is too small, so it writes nothing and returns 0.
    EXPECT_EQ(GetObject(palette, sizeof(count), &count), 2);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(GetObject(palette, 1, &count), 0);
    DeleteObject(palette);
}

TEST(Gdi, DefaultPaletteHoldsTheTwentyStaticColorsAndSurvivesDeletion) {
    auto* stock = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    ASSERT_NE(stock, nullptr);
    PALETTEENTRY entries[20];
    ASSERT_EQ(GetPaletteEntries(stock, 0, 20, entries), 20u);
    EXPECT_EQ(GetPaletteEntries(stock, 20, 1, entries + 19), 0u);
    EXPECT_EQ(entries[0].peRed + entries[0].peGreen + entries[0].peBlue, 0);
    EXPECT_EQ(entries[19].peRed & entries[19].peGreen & entries[19].peBlue, 255);
    EXPECT_EQ(entries[13].peRed, 255);  // pure red among the last ten
    // DeleteObject reports success on the stock palette, but the same handle stays valid and still
    // answers lookups afterwards.
    EXPECT_TRUE(DeleteObject(stock));
    EXPECT_EQ(GetStockObject(DEFAULT_PALETTE), stock);
    EXPECT_EQ(GetNearestPaletteIndex(stock, RGB(255, 255, 255)), 19u);
}

TEST(Gdi, GdiObjectAttachDetachAndDelete) {
    CPalette palette;
    EXPECT_EQ(palette.GetEntryCount(), 0);
    HPALETTE handle = MakePalette({{10, 20, 30, 0}, {40, 50, 60, 0}});
    EXPECT_TRUE(palette.Attach(handle));
    // Attach refuses a second handle while the wrapper still holds one.
    EXPECT_FALSE(palette.Attach(handle));  // already holds one
    EXPECT_EQ(static_cast<HPALETTE>(palette), handle);
    EXPECT_EQ(palette.GetEntryCount(), 2);
    // Entry 1, (40, 50, 60), is at distance 1. Entry 0, (10, 20, 30), is at 961 + 900 + 900.
    EXPECT_EQ(palette.GetNearestPaletteIndex(RGB(41, 50, 60)), 1u);
    EXPECT_EQ(palette.Detach(), handle);
    EXPECT_EQ(palette.m_hObject, nullptr);
    // After Detach the wrapper holds nothing, so DeleteObject has nothing to delete. The handle
    // itself is still alive and is attached again below.
    EXPECT_FALSE(palette.DeleteObject());
    EXPECT_TRUE(palette.Attach(handle));
    EXPECT_TRUE(palette.DeleteObject());
    EXPECT_EQ(palette.m_hObject, nullptr);
}
