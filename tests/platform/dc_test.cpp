/*
 * Drives the CDC wrapper and the free GDI-style functions through a MemoryDC drawing into an
 * in-memory Surface. It checks palette selection and realisation, the setters that hand back their
 * previous state, and FillSolidRect clipping against each edge together with the changed rectangle
 * the surface reports afterwards. MakePalette and StockPalette supply palette handles to compare
 * against. Marks turns the surface into text rows, so a fill can be compared with an expected
 * picture.
 */
#include "platform/gdi/dc.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/gdi/dib_draw.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_objects.h"

namespace {

// The buffer holds the LOGPALETTE header, which is the version and count as two WORDs (4 bytes),
// followed by one 4-byte PALETTEENTRY per entry, so 16 entries need 68 bytes. Each entry's red is
// its own index.
HPALETTE MakePalette(int entries) {
    std::vector<std::uint8_t> buffer(4 + 4 * entries);
    auto* lp = reinterpret_cast<LOGPALETTE*>(buffer.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = static_cast<WORD>(entries);
    for (int i = 0; i < entries; ++i)
        lp->palPalEntry[i] = PALETTEENTRY{BYTE(i), 0, 0, 0};
    return CreatePalette(lp);
}

// This is the handle a fresh DC holds, and CDC::SelectPalette hands back a wrapper of it.
HPALETTE StockPalette() {
    return static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
}

// The surface as rows of '#' (filled with the colour) and '.' (untouched).
std::vector<std::string> Marks(const Surface& s, std::uint32_t filled) {
    // Pixels are compared as raw 32-bit values. A fill with RGB(0x12, 0x34, 0x56) is looked for as
    // 0xFF123456, with red in the high colour byte and the top byte all ones. The COLORREF holds
    // the same colour as 0x00563412.
    std::vector<std::string> rows;
    for (int y = 0; y < s.height; ++y) {
        std::string row;
        for (int x = 0; x < s.width; ++x)
            row += s.Row(y)[x] == filled ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

// The default palette realises 20 entries, and a selected palette realises its own count (16 or
// 3). Each CDC::SelectPalette returns the CPalette that was selected before. The first call
// returns a wrapper around the stock palette, not null.
TEST(CDC, SelectPaletteHandsBackWhatWasSelected) {
    Surface surface;
    surface.Resize(2, 2);
    CPalette first;
    first.Attach(MakePalette(16));
    CPalette second;
    second.Attach(MakePalette(3));
    {
        MemoryDC dc(&surface);
        EXPECT_EQ(dc.RealizePalette(), 20u);  // the default palette

        CPalette* old = dc.SelectPalette(&first, TRUE);
        ASSERT_NE(old, nullptr);
        EXPECT_EQ(static_cast<HPALETTE>(*old), StockPalette());
        EXPECT_EQ(dc.RealizePalette(), 16u);

        // Swapping back and forth hands back exactly the CPalette objects passed in earlier, not
        // copies.
        EXPECT_EQ(dc.SelectPalette(&second, FALSE), &first);
        EXPECT_EQ(dc.RealizePalette(), 3u);
        EXPECT_EQ(dc.SelectPalette(&first, FALSE), &second);

        // Selecting the wrapper back restores the default palette.
        EXPECT_EQ(dc.SelectPalette(old, TRUE), &first);
        EXPECT_EQ(dc.RealizePalette(), 20u);
        EXPECT_EQ(dc.m_hDC->palette, StockPalette());

        // A null pointer, or a CPalette with no handle, returns nullptr and leaves the selection
        // alone, so the default palette still realises 20.
        EXPECT_EQ(dc.SelectPalette(nullptr, TRUE), nullptr);
        CPalette empty;
        EXPECT_EQ(dc.SelectPalette(&empty, TRUE), nullptr);
        EXPECT_EQ(dc.RealizePalette(), 20u);

        // A palette selected behind the CDC's back comes back as a wrapper of its handle.
        HPALETTE loose = MakePalette(5);
        EXPECT_EQ(SelectPalette(dc.m_hDC, loose, FALSE), StockPalette());
        CPalette* wrapper = dc.SelectPalette(&second, FALSE);
        ASSERT_NE(wrapper, nullptr);
        EXPECT_EQ(static_cast<HPALETTE>(*wrapper), loose);
        EXPECT_EQ(dc.SelectPalette(wrapper, FALSE), &second);
        dc.SelectPalette(&first, FALSE);
        DeleteObject(loose);
    }
    // The wrappers deleted nothing: both palettes are still whole (the sanitizers watch this).
    EXPECT_EQ(first.GetEntryCount(), 16);
    EXPECT_EQ(second.GetEntryCount(), 3);
}

// With no device context, each call gives its failure value (null, 0 or CLR_INVALID).
// FillSolidRect on an unattached CDC only has to return.
TEST(CDC, FreeFunctionsWithoutADeviceContext) {
    EXPECT_EQ(SelectPalette(nullptr, StockPalette(), FALSE), nullptr);
    EXPECT_EQ(RealizePalette(nullptr), 0u);
    EXPECT_EQ(SetStretchBltMode(nullptr, COLORONCOLOR), 0);
    CDC unattached;
    CPalette palette;
    palette.Attach(MakePalette(2));
    EXPECT_EQ(unattached.SelectPalette(&palette, FALSE), nullptr);
    EXPECT_EQ(unattached.SetBkMode(TRANSPARENT), 0);
    EXPECT_EQ(unattached.SetTextColor(RGB(1, 2, 3)), CLR_INVALID);
    unattached.FillSolidRect(0, 0, 10, 10, 0);
}

// A fresh DC starts with BLACKONWHITE, OPAQUE and black text, and each setter returns the value it
// replaces. The stretch modes 0 and 5 and the background mode 7 are refused: they return 0 and
// leave the mode unchanged. So the mode still reads HALFTONE, and SetBkMode(OPAQUE) still returns
// TRANSPARENT.
TEST(CDC, StateSettersReturnThePreviousValue) {
    Surface surface;
    MemoryDC dc(&surface);
    HDC hdc = dc.m_hDC;
    EXPECT_EQ(SetStretchBltMode(hdc, COLORONCOLOR), BLACKONWHITE);
    EXPECT_EQ(SetStretchBltMode(hdc, HALFTONE), COLORONCOLOR);
    EXPECT_EQ(SetStretchBltMode(hdc, 0), 0);
    EXPECT_EQ(SetStretchBltMode(hdc, 5), 0);
    EXPECT_EQ(hdc->stretchMode, HALFTONE);

    EXPECT_EQ(dc.SetBkMode(TRANSPARENT), OPAQUE);
    EXPECT_EQ(dc.SetBkMode(7), 0);
    EXPECT_EQ(dc.SetBkMode(OPAQUE), TRANSPARENT);

    EXPECT_EQ(dc.SetTextColor(RGB(255, 255, 255)), RGB(0, 0, 0));
    EXPECT_EQ(dc.SetTextColor(RGB(1, 2, 3)), RGB(255, 255, 255));
    EXPECT_EQ(hdc->textColor, RGB(1, 2, 3));
}

// The cases run on a 4 by 3 surface. "Over the left and top edges" covers columns -3 to 1 and rows
// -5 to 0, which clip to columns 0 to 1 of row 0, giving "##..". INT_MIN plus INT_MAX ends at -1,
// so nothing is filled. A start at INT_MAX would overflow its end if the end were computed as x
// plus cx. -10 plus INT_MAX reaches past every column without overflowing.
TEST(CDC, FillSolidRectIsClippedAtEveryEdge) {
    const struct {
        const char* name;
        int x, y, cx, cy;
        std::vector<std::string> expected;
    } cases[] = {
        {"inside", 1, 1, 2, 1, {"....", ".##.", "...."}},
        {"over the left and top edges", -3, -5, 5, 6, {"##..", "....", "...."}},
        {"over the right and bottom edges", 3, 2, 9, 9, {"....", "....", "...#"}},
        {"larger than the surface", INT_MIN, INT_MIN, INT_MAX, INT_MAX, {"....", "....", "...."}},
        {"covering everything", -10, -10, INT_MAX, INT_MAX, {"####", "####", "####"}},
        {"from the far corner", INT_MAX, INT_MAX, INT_MAX, INT_MAX, {"....", "....", "...."}},
        {"empty", 1, 1, 0, 1, {"....", "....", "...."}},
        {"inverted", 3, 2, -2, -1, {"....", "....", "...."}},
    };
    const COLORREF color = RGB(0x12, 0x34, 0x56);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Surface surface;
        surface.Resize(4, 3);
        // Taking the changed rectangle here empties it, so the TakeChanged after the fill reports
        // only what the fill touched.
        const RECT resized = surface.TakeChanged();  // a new surface is all new
        EXPECT_EQ(resized.right - resized.left, 4);
        EXPECT_EQ(resized.bottom - resized.top, 3);
        MemoryDC dc(&surface);
        dc.FillSolidRect(c.x, c.y, c.cx, c.cy, color);
        EXPECT_EQ(Marks(surface, 0xFF123456), c.expected);
        // The changed part is the filled one: the bounds of the marks, empty without any.
        RECT marked{4, 3, 0, 0};
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 4; ++x) {
                if (c.expected[y][x] == '#')
                    marked = RECT{std::min<LONG>(marked.left, x), std::min<LONG>(marked.top, y),
                                  std::max<LONG>(marked.right, x + 1),
                                  std::max<LONG>(marked.bottom, y + 1)};
            }
        }
        const RECT changed = surface.TakeChanged();
        // When nothing was filled, only emptiness is required, not particular coordinates.
        if (marked.left >= marked.right) {
            EXPECT_TRUE(changed.left >= changed.right || changed.top >= changed.bottom);
        } else {
            EXPECT_EQ(changed.left, marked.left);
            EXPECT_EQ(changed.top, marked.top);
            EXPECT_EQ(changed.right, marked.right);
            EXPECT_EQ(changed.bottom, marked.bottom);
        }
    }
}

// The RECT is right-exclusive, so {1, 0, 3, 1} fills columns 1 and 2 of row 0. The fill colour is
// left as the DC's background colour. A null RECT draws nothing. The second Marks only sees red
// pixels, so it proves the red cells survived the blue call.
TEST(CDC, FillSolidRectTakesARectAndLeavesItsColorAsBackground) {
    Surface surface;
    surface.Resize(3, 2);
    MemoryDC dc(&surface);
    const RECT rect{1, 0, 3, 1};
    dc.FillSolidRect(&rect, RGB(255, 0, 0));
    EXPECT_EQ(Marks(surface, 0xFFFF0000), (std::vector<std::string>{".##", "..."}));
    EXPECT_EQ(dc.m_hDC->bkColor, RGB(255, 0, 0));
    dc.FillSolidRect(nullptr, RGB(0, 0, 255));
    EXPECT_EQ(Marks(surface, 0xFFFF0000), (std::vector<std::string>{".##", "..."}));
}
