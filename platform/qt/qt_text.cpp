/*
 * Turns the core's LOGFONT descriptions and text requests into Qt fonts and draws or measures text
 * on the core's 32-bit surfaces. Face names are checked against fontconfig's installed families
 * before Qt gets them, and fontconfig's Japanese choice stands in for SHIFTJIS_CHARSET when the
 * named face is missing. QtDrawText and QtMeasureText build the font the same way and use the same
 * metrics, so a measured size matches the drawn cell.
 */
#include "platform/qt/qt_text.h"

#include <fontconfig/fontconfig.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstring>

namespace {

QString JapaneseFamily() {
    // Fontconfig is asked once per process; the static keeps the answer, an empty one included.
    static const QString family = FontconfigFamilyFor("ja");
    return family;
}

// Whether a font of the family is installed, by any of its names. Qt knows a family only by its
// name in the user's language: under a Japanese locale IPAPGothic is "IPA Pゴシック" to it.
bool HasFamily(const QString& family) {
    const QByteArray name = family.toUtf8();
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = nullptr;
    // The listing runs only when all three objects were made and the name was added; otherwise
    // fonts stays null and the family counts as missing.
    if (pattern && objects &&
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.data()))) {
        fonts = FcFontList(nullptr, pattern, objects);
    }
    const bool found = fonts && fonts->nfont > 0;
    if (fonts)
        FcFontSetDestroy(fonts);
    if (objects)
        FcObjectSetDestroy(objects);
    if (pattern)
        FcPatternDestroy(pattern);
    return found;
}

}  // namespace

QColor QtColorFrom(COLORREF color) {
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

QString FontconfigFamilyFor(const char* language) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return QString();
    // The language is the only property asked for; the two substitution steps add the
    // configuration's rules and default properties before FcFontMatch picks the best font.
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(language));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    QString family;
    FcChar8* name = nullptr;
    // Only the first family name of the match is read; the string belongs to match, so it is
    // copied into a QString before match is destroyed.
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch) {
        family = QString::fromUtf8(reinterpret_cast<const char*>(name));
    }
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return family;
}

QFont QtFontFrom(const LOGFONT& description) {
    QFont font;
    const QString face = QString::fromUtf8(
        description.lfFaceName, static_cast<int>(strnlen(description.lfFaceName, LF_FACESIZE)));
    if (!face.isEmpty() && HasFamily(face)) {
        font.setFamily(face);
    } else if (description.lfCharSet == SHIFTJIS_CHARSET && !JapaneseFamily().isEmpty()) {
        font.setFamily(JapaneseFamily());
    }
    // A weight of 0 keeps Qt's default; others are clamped into 1 to 1000, the range QFont weights
    // take.
    if (description.lfWeight > 0) {
        font.setWeight(static_cast<QFont::Weight>(std::clamp<int>(description.lfWeight, 1, 1000)));
    }
    font.setItalic(description.lfItalic != 0);
    font.setUnderline(description.lfUnderline != 0);
    font.setStrikeOut(description.lfStrikeOut != 0);
    if (description.lfQuality == NONANTIALIASED_QUALITY)
        font.setStyleStrategy(QFont::NoAntialias);
    if (description.lfHeight < 0) {
        font.setPixelSize(std::min<int>(-description.lfHeight, 4096));
    } else if (description.lfHeight > 0) {
        // The cell height includes the leading above the characters: scale the character size
        // so that the cell comes out at lfHeight.
        const int cell = std::min<int>(description.lfHeight, 4096);
        font.setPixelSize(cell);
        const int measured = QFontMetrics(font).height();
        if (measured > cell)
            font.setPixelSize(std::max(1, cell * cell / measured));
    }
    return font;
}

bool QtDrawText(Surface& surface, const TextRequest& request) {
    // Returns false and draws nothing for a surface with no area or for empty text.
    if (surface.width <= 0 || surface.height <= 0 || request.text.empty())
        return false;
    // The image wraps the surface's own pixels without copying, so painting writes straight into
    // the surface; width * 4 is the row length of 32-bit pixels.
    QImage image(reinterpret_cast<uchar*>(surface.pixels.data()), surface.width, surface.height,
                 surface.width * 4, QImage::Format_RGB32);
    const QString text =
        QString::fromUtf8(request.text.data(), static_cast<qsizetype>(request.text.size()));
    const QFont font = QtFontFrom(request.font);
    QPainter painter(&image);
    painter.setFont(font);
    const QFontMetrics metrics = painter.fontMetrics();
    // The cell spans the text's advance and the font's full height from (x, y), the same size
    // QtMeasureText reports.
    const QRect cell(request.x, request.y, metrics.horizontalAdvance(text), metrics.height());
    if (request.bkMode == OPAQUE)
        painter.fillRect(cell, QtColorFrom(request.bkColor));
    painter.setPen(QtColorFrom(request.textColor));
    // drawText places the baseline at the given point, so adding the ascent keeps (x, y) at the
    // top of the cell.
    const QPoint origin(request.x, request.y + metrics.ascent());
    painter.drawText(origin, text);
    // Glyphs may reach out of their cell (italics, accents): one pixel more for antialiasing.
    const QRect drawn =
        cell.united(metrics.boundingRect(text).translated(origin)).adjusted(-1, -1, 1, 1);
    // QRect's right() and bottom() are the last pixels inside it, so 1 is added to pass the edges
    // just past them.
    surface.MarkChanged(drawn.left(), drawn.top(), drawn.right() + 1, drawn.bottom() + 1);
    return true;
}

// Needs no surface, only the font and the text, and returns true for every request, empty text
// included.
bool QtMeasureText(const TextRequest& request, SIZE* size) {
    const QFontMetrics metrics(QtFontFrom(request.font));
    const QString text =
        QString::fromUtf8(request.text.data(), static_cast<qsizetype>(request.text.size()));
    *size = SIZE{metrics.horizontalAdvance(text), metrics.height()};
    return true;
}
