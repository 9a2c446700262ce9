// Logical fonts: LOGFONT, the font object behind an HFONT, CFont, and MulDiv (which programs use
// to turn points into a font height).
// A font is only a description here; the display turns it into a real face when text is drawn
// (platform/window/display.h), so fonts can be made and selected without a display.
#pragma once

#include "platform/base/win_types.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_objects.h"

inline constexpr int LF_FACESIZE = 32;

// lfWeight
inline constexpr LONG FW_DONTCARE = 0;
inline constexpr LONG FW_THIN = 100;
inline constexpr LONG FW_LIGHT = 300;
inline constexpr LONG FW_NORMAL = 400;
inline constexpr LONG FW_MEDIUM = 500;
inline constexpr LONG FW_SEMIBOLD = 600;
inline constexpr LONG FW_BOLD = 700;
inline constexpr LONG FW_HEAVY = 900;
// lfCharSet
inline constexpr BYTE ANSI_CHARSET = 0;
inline constexpr BYTE DEFAULT_CHARSET = 1;
inline constexpr BYTE SHIFTJIS_CHARSET = 128;
// lfOutPrecision
inline constexpr BYTE OUT_DEFAULT_PRECIS = 0;
// lfClipPrecision
inline constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
inline constexpr BYTE CLIP_LH_ANGLES = 16;
// lfQuality
inline constexpr BYTE DEFAULT_QUALITY = 0;
inline constexpr BYTE NONANTIALIASED_QUALITY = 3;
inline constexpr BYTE ANTIALIASED_QUALITY = 4;
// lfPitchAndFamily
inline constexpr BYTE DEFAULT_PITCH = 0;

// Stock font of a device context that has no font selected.
inline constexpr int SYSTEM_FONT = 13;

// lfHeight < 0: the character height (em size) is -lfHeight pixels; > 0: the cell height
// (character plus internal leading) is lfHeight pixels; 0: a default size.
// lfFaceName empty: the default face for lfCharSet. lfEscapement and lfOrientation (rotation)
// are kept but not drawn.
struct LOGFONT {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];  // UTF-8, zero-terminated
};
using LOGFONTA = LOGFONT;

// The object behind an HFONT.
struct FontObject : GdiObject {
    LOGFONT logFont{};
    ~FontObject() override;
};

// A new font from a description; null when description is null. Free it with DeleteObject.
HFONT CreateFontIndirect(const LOGFONT* description);
// The stock font that a device context uses while no font is selected (a plain default face of
// default height). Never freed.
HFONT StockSystemFont();

// a * b / c in 64-bit arithmetic, rounded to the nearest integer with halves away from zero;
// -1 when c is 0 or the result does not fit an int.
int MulDiv(int a, int b, int c);

class CFont : public CGdiObject {
public:
    BOOL CreateFontIndirect(const LOGFONT* description);
    operator HFONT() const;  // NOLINT: the framework's handle conversion
    // Copies the font's description; FALSE when the object holds no font.
    BOOL GetLogFont(LOGFONT* description) const;
    // A wrapper that does not own the font; it stays valid while the font exists. Null for null.
    static CFont* FromHandle(HFONT font);
};
