// Text output of the Qt display: LOGFONT to QFont (faces chosen through fontconfig) and drawing
// onto a surface.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include "platform/window/display.h"

// The face name when it is installed; otherwise, for SHIFTJIS_CHARSET, fontconfig's default
// Japanese face, and the application's default face for other character sets. lfHeight < 0 is
// the pixel size, lfHeight > 0 the pixel height of the whole cell.
QFont QtFontFrom(const LOGFONT& description);
// A COLORREF (red in the low byte) as a Qt colour.
QColor QtColorFrom(COLORREF color);
// fontconfig's first choice of family for a language ("ja"); empty when it has none.
QString FontconfigFamilyFor(const char* language);
// Draws the text with its top-left cell corner at (x, y); pixels outside the surface stay.
bool QtDrawText(Surface& surface, const TextRequest& request);
// The size of the text's cell as QtDrawText draws it: its advance across, the font's height down.
bool QtMeasureText(const TextRequest& request, SIZE* size);
