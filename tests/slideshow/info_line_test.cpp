// The texts over the slideshow: the information line's format, the place of the no-picture
// message, and the font heights.
#include "slideshow/info_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/base/text_cells.h"
#include "slideshow/folder_survey.h"
#include "support/texts_in_language.h"

namespace {

// With no language set, the line uses the texts as written, with half-width katakana labels. The
// fields, in order, are the index, the total, the screen's width and height, the picture's width
// and height, the folder and the file name.
TEST(InfoLine, ReadsAsTheShowsFacts) {
    EXPECT_EQ(FormatInfoLine(1, 3, 1024, 768, 640, 480, "C:\\pics\\", "a.jpg").str(),
              "[1] / 対象総ﾌｧｲﾙ数[3] / 解像度[1024/768] / 画像ｻｲｽﾞ[640/480] / "
              "保存ﾊﾟｽ[C:\\pics\\] / ﾌｧｲﾙ名[a.jpg]");
    // All-zero numbers and empty texts still give every field, with empty brackets.
    EXPECT_EQ(FormatInfoLine(0, 0, 0, 0, 0, 0, "", "").str(),
              "[0] / 対象総ﾌｧｲﾙ数[0] / 解像度[0/0] / 画像ｻｲｽﾞ[0/0] / 保存ﾊﾟｽ[] / ﾌｧｲﾙ名[]");
}

TEST(InfoLine, ReadsInTheUsersLanguage) {
    // The English catalogue changes only the labels; the numbers, brackets and separators stay as
    // they are.
    const TextsInLanguage english("en");
    EXPECT_EQ(
        FormatInfoLine(1, 3, 1024, 768, 640, 480, "/pics/", "a.jpg").str(),
        "[1] / Files[3] / Screen[1024/768] / Picture[640/480] / Folder[/pics/] / File[a.jpg]");
}

// The line was once formatted into a fixed buffer; a long folder must come out whole.
TEST(InfoLine, LongFoldersAndPercentSignsComeOutWhole) {
    // The 3000-character folder and the percent signs in the folder and the file name must come
    // through unchanged rather than be read as format directives. The negative picture width is
    // printed with its minus sign.
    const std::string folder = "/" + std::string(3000, 'd') + "/100%s/";
    const std::string line = FormatInfoLine(2, 5, 152, 112, -38, 0, folder.c_str(), "%d.bmp").str();
    EXPECT_EQ(line, "[2] / 対象総ﾌｧｲﾙ数[5] / 解像度[152/112] / 画像ｻｲｽﾞ[-38/0] / 保存ﾊﾟｽ[" +
                        folder + "] / ﾌｧｲﾙ名[%d.bmp]");
}

TEST(NoPictureMessage, Is44CellsWide) {
    // The width is measured in display cells, not bytes; NoPicturePlace centres the message by
    // this count.
    EXPECT_EQ(TextCells(kNoPictureMessage), 44);
}

// Copies each line into a std::string so that whole vectors can be compared.
std::vector<std::string> Lines(const char* imagePath, const FolderSurvey& survey) {
    std::vector<std::string> lines;
    for (const CString& line : NoPictureLines(imagePath, survey))
        lines.push_back(line.str());
    return lines;
}

// Without a folder the message asks for one; with one, it says the folder has nothing to show and
// names the switch for each kind of picture the survey found, in the user's language.
TEST(NoPictureLines, NameTheSwitchThatWouldShowWhatTheFolderHolds) {
    const FolderSurvey nothing;
    FolderSurvey heic;
    heic.Of(FormatSwitch::Heif) = {12, "HEIC"};
    FolderSurvey mixed;
    mixed.Of(FormatSwitch::Gif) = {1, "GIF"};
    mixed.Of(FormatSwitch::Webp) = {3, "WEBP"};
    mixed.picturesBelow = true;
    // With an empty image path, only the request for a folder is shown, even though the survey
    // found HEIC files. Note also "1 GIF picture" in the singular against "3 WEBP pictures".
    struct Case {
        const char* language;
        const char* imagePath;
        const FolderSurvey* survey;
        std::vector<std::string> lines;
    } cases[] = {
        {nullptr, "", &heic, {"設定から画像保存先フォルダを指定してください"}},
        {nullptr, "/p/", &nothing, {"このフォルダには表示できる画像がありません"}},
        {nullptr,
         "/p/",
         &heic,
         {"このフォルダには表示できる画像がありません",
          "12枚のHEIC画像：設定で「HEIC/HEIF/AVIF画像も表示」をオンにしてください"}},
        {"en", "", &heic, {"Choose the picture folder in the settings"}},
        {"en",
         "/p/",
         &heic,
         {"This folder has no picture that can be shown",
          "12 HEIC pictures: turn on 'Also show HEIC/HEIF/AVIF pictures' in the settings"}},
        {"en",
         "/p/",
         &mixed,
         {"This folder has no picture that can be shown",
          "1 GIF picture: turn on 'Also show GIF pictures' in the settings",
          "3 WEBP pictures: turn on 'Also show WebP pictures' in the settings",
          "Pictures in sub-folders: turn on 'Also show pictures in sub-folders' in the settings"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language ? c.language : "as written") + " " + c.imagePath);
        // The optional leaves the texts as written when no language is given. When one is given,
        // the TextsInLanguage lives on through the EXPECT below.
        std::optional<TextsInLanguage> language;
        if (c.language)
            language.emplace(c.language);
        EXPECT_EQ(Lines(c.imagePath, *c.survey), c.lines);
    }
}

// With 44 cells at half a point each, x is (W − 44·points/2)/2 and y is H/2 − points/2. For
// 1024×768 at 18 points, x = (1024 − 396)/2 = 314 and y = 384 − 9 = 375.
TEST(NoPicturePlace, CentredByHalfAPointACell) {
    struct Case {
        int W, H, points;
        LONG x, y;
    } cases[] = {
        {1024, 768, 18, 314, 375}, {152, 112, 6, 10, 53}, {1920, 1080, 18, 762, 531},
        {100, 50, 18, -148, 16},  // wider than the window: it starts left of it
        {0, 0, 6, -66, -3},
    };
    for (const Case& c : cases) {
        const POINT place = NoPicturePlace(c.W, c.H, c.points);
        EXPECT_EQ(place.x, c.x) << c.W << "x" << c.H;
        EXPECT_EQ(place.y, c.y) << c.W << "x" << c.H;
    }
}

// The height is points·dpi/72, rounded and negated. For example, 10 points at 120 dpi gives 16.67,
// which becomes −17.
TEST(FontHeightForPoints, NegativeCharacterHeights) {
    struct Case {
        int points, dpi;
        LONG height;
    } cases[] = {
        {10, 96, -13}, {6, 96, -8}, {18, 96, -24}, {10, 120, -17}, {18, 72, -18},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FontHeightForPoints(c.points, c.dpi), c.height) << c.points << " " << c.dpi;
}

}  // namespace
