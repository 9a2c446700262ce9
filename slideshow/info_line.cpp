#include "slideshow/info_line.h"

#include <algorithm>

#include "platform/base/text_cells.h"
#include "platform/base/translation.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "slideshow/folder_survey.h"
#include "slideshow/saver_wnd.h"

namespace {

// The line's format: position in the pass, total number of files, resolution, picture size,
// folder, file name (with half-width katakana, as the line has always been written).
constexpr char kInfoLineFormat[] =
    N_("[%d] / 対象総ﾌｧｲﾙ数[%d] / 解像度[%d/%d] / 画像ｻｲｽﾞ[%d/%d] / 保存ﾊﾟｽ[%s] / ﾌｧｲﾙ名[%s]");

constexpr COLORREF kTextColor = RGB(255, 255, 255);
// Lines of the message lie two pixels a point apart: a line and a half at 96 dots per inch.
constexpr int kLinePixelsPerPoint = 2;

constexpr char kNothingToShow[] = N_("このフォルダには表示できる画像がありません");
constexpr char kTurnOnSubFolders[] = N_("ｻﾌﾞﾌｫﾙﾀﾞに画像があります：設定で「%s」をオンにしてください");
// The check boxes' texts, as the settings dialog shows them, of the switches that list formats.
constexpr struct {
    FormatSwitch listedBy;
    const char* text;
} kFormatSwitches[] = {{FormatSwitch::Gif, N_("GIF画像も表示")},
                       {FormatSwitch::Webp, N_("WebP画像も表示")},
                       {FormatSwitch::Heif, N_("HEIC/HEIF/AVIF画像も表示")}};
constexpr char kSubFoldersSwitch[] = N_("ｻﾌﾞﾌｫﾙﾀﾞの画像も表示");

}  // namespace

CString FormatInfoLine(int cursor, int count, int W, int H, int w, int h, const CString& imagePath,
                       const CString& currentName) {
    CString line;
    line.Format(TranslateFormat(kInfoLineFormat), cursor, count, W, H, w, h, imagePath.c_str(),
                currentName.c_str());
    return line;
}

std::vector<CString> NoPictureLines(const CString& imagePath, const FolderSurvey& survey) {
    if (imagePath.IsEmpty())
        return {TranslateText(kNoPictureMessage)};
    std::vector<CString> lines{TranslateText(kNothingToShow)};
    for (const auto& formatSwitch : kFormatSwitches) {
        const FolderSurvey::Hidden& hidden = survey.Of(formatSwitch.listedBy);
        if (hidden.count == 0)
            continue;
        CString line;
        // The count, the formats' extensions ("HEIC/AVIF") and the settings dialog's check box.
        line.Format(TranslatePluralFormat("%d枚の%s画像：設定で「%s」をオンにしてください",
                                          "%d枚の%s画像：設定で「%s」をオンにしてください",
                                          static_cast<unsigned long>(hidden.count)),
                    hidden.count, hidden.names.c_str(), TranslateText(formatSwitch.text));
        lines.push_back(line);
    }
    if (survey.picturesBelow) {
        CString line;
        line.Format(TranslateFormat(kTurnOnSubFolders), TranslateText(kSubFoldersSwitch));
        lines.push_back(line);
    }
    return lines;
}

POINT NoPicturePlace(int W, int H, int points) {
    const int cells = TextCells(TranslateText(kNoPictureMessage));
    return POINT{(W - (points / 2) * cells) / 2, (H - points) / 2};
}

LONG FontHeightForPoints(int points, int logPixelsY) {
    return MulDiv(points, -logPixelsY, 72);
}

namespace {

// The font of the show's texts: the Japanese default face at `points` points.
LOGFONT InfoFont(CDC& dc, int points) {
    LOGFONT description{};
    description.lfHeight = FontHeightForPoints(points, dc.GetDeviceCaps(LOGPIXELSY));
    description.lfWeight = FW_NORMAL;
    description.lfCharSet = SHIFTJIS_CHARSET;
    description.lfClipPrecision = CLIP_LH_ANGLES;
    return description;
}

}  // namespace

void CSaverWnd::DrawInfoText(int x, int y, CString text, int points) {
    CDC* dc = GetDC();
    if (!dc)
        return;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(kTextColor);
    const LOGFONT description = InfoFont(*dc, points);
    CFont font;
    font.CreateFontIndirect(&description);
    CFont* previous = dc->SelectObject(&font);
    dc->TextOut(x, y, text, text.GetLength());
    dc->SelectObject(previous);
    font.DeleteObject();
    ReleaseDC(dc);
}

int CSaverWnd::InfoTextWidth(const CString& text, int points) {
    CDC* dc = GetDC();
    if (!dc)
        return 0;
    const LOGFONT description = InfoFont(*dc, points);
    CFont font;
    font.CreateFontIndirect(&description);
    CFont* previous = dc->SelectObject(&font);
    const SIZE size = dc->GetTextExtent(text, text.GetLength());
    dc->SelectObject(previous);
    font.DeleteObject();
    ReleaseDC(dc);
    return size.cx;
}

void CSaverWnd::DrawInfoLine(int W, int H, int w, int h) {
    const CString line =
        FormatInfoLine(cursor, fileList.GetCount(), W, H, w, h, settings.imagePath, currentName);
    DrawInfoText(showArea.left, showArea.top, line,
                 isPreview ? INFO_LINE_POINTS_PREVIEW : INFO_LINE_POINTS_RUN);
}

// Each line is centred by the width its glyphs really take, which the estimate by cells misses
// for proportional faces; a line wider than the area starts at its left edge, so that its
// beginning can be read. The first line stays where the estimate puts it, the others follow
// below it.
void CSaverWnd::DrawNoPictureMessage(int W, int H) {
    const int points = isPreview ? NO_PICTURE_POINTS_PREVIEW : NO_PICTURE_POINTS_RUN;
    const std::vector<CString> lines =
        noPictureLines.empty() ? std::vector<CString>{TranslateText(kNoPictureMessage)}
                               : noPictureLines;
    POINT place = NoPicturePlace(W, H, points);
    const int lineHeight = kLinePixelsPerPoint * points;
    for (const CString& line : lines) {
        int x = place.x;
        if (const int width = InfoTextWidth(line, points); width > 0)
            x = std::max(0, (W - width) / 2);
        DrawInfoText(showArea.left + x, showArea.top + place.y, line, points);
        place.y += lineHeight;
    }
}
