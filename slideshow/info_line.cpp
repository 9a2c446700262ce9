#include "slideshow/info_line.h"

#include "platform/base/text_cells.h"
#include "platform/base/translation.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "slideshow/saver_wnd.h"

namespace {

// The line's format: position in the pass, total number of files, resolution, picture size,
// folder, file name (with half-width katakana, as the line has always been written).
constexpr char kInfoLineFormat[] =
    N_("[%d] / 対象総ﾌｧｲﾙ数[%d] / 解像度[%d/%d] / 画像ｻｲｽﾞ[%d/%d] / 保存ﾊﾟｽ[%s] / ﾌｧｲﾙ名[%s]");

constexpr COLORREF kTextColor = RGB(255, 255, 255);

}  // namespace

CString FormatInfoLine(int cursor, int count, int W, int H, int w, int h, const CString& imagePath,
                       const CString& currentName) {
    CString line;
    line.Format(TranslateFormat(kInfoLineFormat), cursor, count, W, H, w, h, imagePath.c_str(),
                currentName.c_str());
    return line;
}

POINT NoPicturePlace(int W, int H, int points) {
    const int cells = TextCells(TranslateText(kNoPictureMessage));
    return POINT{(W - (points / 2) * cells) / 2, (H - points) / 2};
}

LONG FontHeightForPoints(int points, int logPixelsY) {
    return MulDiv(points, -logPixelsY, 72);
}

void CSaverWnd::DrawInfoText(int x, int y, CString text, int points) {
    CDC* dc = GetDC();
    if (!dc)
        return;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(kTextColor);
    LOGFONT description{};
    description.lfHeight = FontHeightForPoints(points, dc->GetDeviceCaps(LOGPIXELSY));
    description.lfWeight = FW_NORMAL;
    description.lfCharSet = SHIFTJIS_CHARSET;
    description.lfClipPrecision = CLIP_LH_ANGLES;
    CFont font;
    font.CreateFontIndirect(&description);
    CFont* previous = dc->SelectObject(&font);
    dc->TextOut(x, y, text, text.GetLength());
    dc->SelectObject(previous);
    font.DeleteObject();
    ReleaseDC(dc);
}

void CSaverWnd::DrawInfoLine(int W, int H, int w, int h) {
    const CString line =
        FormatInfoLine(cursor, fileList.GetCount(), W, H, w, h, settings.imagePath, currentName);
    DrawInfoText(showArea.left, showArea.top, line,
                 isPreview ? INFO_LINE_POINTS_PREVIEW : INFO_LINE_POINTS_RUN);
}

void CSaverWnd::DrawNoPictureMessage(int W, int H) {
    const int points = isPreview ? NO_PICTURE_POINTS_PREVIEW : NO_PICTURE_POINTS_RUN;
    const POINT place = NoPicturePlace(W, H, points);
    DrawInfoText(showArea.left + place.x, showArea.top + place.y, TranslateText(kNoPictureMessage),
                 points);
}
