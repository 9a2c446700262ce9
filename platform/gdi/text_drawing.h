// Text output onto a surface. Glyphs come from the display backend, which is above this level:
// the window level installs the drawer when a display is set up, so CDC::TextOut needs nothing of
// windows.
#pragma once

#include <string_view>

#include "platform/base/win_types.h"
#include "platform/gdi/font.h"
#include "platform/gdi/surface.h"

// Background modes of text output (SetBkMode).
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

// One line of text.
struct TextRequest {
    int x = 0;  // top-left corner of the text cell, surface pixels
    int y = 0;
    std::string_view text;  // UTF-8, drawn as one line without wrapping
    LOGFONT font{};         // the face is chosen as LOGFONT's comments say (platform/gdi/font.h)
    COLORREF textColor = 0;
    int bkMode = OPAQUE;  // OPAQUE fills the text cell with bkColor under the glyphs
    COLORREF bkColor = 0xFFFFFF;
};

// Draws one line onto the surface, never touching pixels outside it, and marks what it drew
// (Surface::MarkChanged); false when nothing could be drawn.
using TextDrawer = bool (*)(Surface& surface, const TextRequest& request);

// The size of the line's cell as the drawer would draw it: the advance of its glyphs across, the
// font's height down; false when it cannot be measured.
using TextMeasurer = bool (*)(const TextRequest& request, SIZE* size);

// Installs the drawer and the measurer (null: text output and measuring fail).
void SetTextDrawer(TextDrawer drawer, TextMeasurer measurer);
// Draws through the installed drawer; false without one.
bool DrawTextOnSurface(Surface& surface, const TextRequest& request);
// Measures through the installed measurer; false, with *size as {0, 0}, without one.
bool MeasureText(const TextRequest& request, SIZE* size);
