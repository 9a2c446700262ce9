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

// Runs draw(dc) on a device context of the window's own, white text without background in the
// Japanese default face at `points` points selected into it.
template <typename Draw>
void WithInfoFont(CWnd& wnd, int points, Draw draw) {
    CDC* dc = wnd.GetDC();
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
    draw(*dc);
    dc->SelectObject(previous);
    font.DeleteObject();
    wnd.ReleaseDC(dc);
}

}  // namespace

void CSaverWnd::DrawInfoText(int x, int y, CString text, int points) {
    WithInfoFont(*this, points, [&](CDC& dc) { dc.TextOut(x, y, text, text.GetLength()); });
}

int CSaverWnd::InfoLineHeight() {
    int height = 0;
    WithInfoFont(*this, isPreview ? INFO_LINE_POINTS_PREVIEW : INFO_LINE_POINTS_RUN,
                 [&](CDC& dc) { height = static_cast<int>(dc.GetTextExtent("[", 1).cy); });
    return height;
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
    const POINT place = NoPicturePlace(W, H, points);
    WithInfoFont(*this, points, [&](CDC& dc) {
        int y = showArea.top + place.y;
        for (const CString& line : lines) {
            int x = place.x;
            if (const LONG width = dc.GetTextExtent(line, line.GetLength()).cx; width > 0)
                x = std::max(0, (W - static_cast<int>(width)) / 2);
            dc.TextOut(showArea.left + x, y, line, line.GetLength());
            y += kLinePixelsPerPoint * points;
        }
    });
}
