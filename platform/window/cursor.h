// Mouse cursors: monochrome cursors built from AND and XOR masks, the cursor resources kept in
// res/, and SetCursor.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/win_types.h"

// A monochrome cursor. Each mask has one bit per pixel, rows top-down, (width + 7) / 8 bytes per
// row, the leftmost pixel in the high bit. Per pixel: AND 1, XOR 0 leaves the screen as it is;
// AND 0, XOR 0 is black; AND 0, XOR 1 is white; AND 1, XOR 1 inverts the screen.
struct CursorObject {
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    std::vector<std::uint8_t> andMask;
    std::vector<std::uint8_t> xorMask;

    int RowBytes() const { return (width + 7) / 8; }
    bool AndBit(int x, int y) const { return Bit(andMask, x, y); }
    bool XorBit(int x, int y) const { return Bit(xorMask, x, y); }

private:
    bool Bit(const std::vector<std::uint8_t>& mask, int x, int y) const {
        return (mask[static_cast<std::size_t>(y) * RowBytes() + x / 8] >> (7 - x % 8)) & 1;
    }
};
using HCURSOR = CursorObject*;

// The cursor resource with this id (res/cursor_<id>.txt, built into the program), loaded once
// and kept for the life of the program; null when there is no such resource.
HCURSOR LoadCursorResource(UINT id);

// Parses the text form of a cursor resource (see res/cursor_129.txt). False on any defect:
// unknown line, wrong row length or count, a character other than 0 and 1.
bool ParseCursorText(const char* text, CursorObject* cursor);

// Sets the shape of the pointer over the window under it (null: no pointer shown) and returns the
// previous shape. The window under the pointer is the one that last got a mouse message or
// WM_SETCURSOR.
HCURSOR SetCursor(HCURSOR cursor);
