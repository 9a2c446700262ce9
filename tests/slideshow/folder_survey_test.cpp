// What a folder without a picture to show holds instead, as the no-picture message tells it.
#include "slideshow/folder_survey.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

// What one case expects the survey to report: how many GIF, WebP and HEIF files it found whose
// switch is off, the HEIF-family extensions it met joined into one text, and whether pictures lie
// in sub-folders that are not being shown.
struct Expected {
    int gif, webp, heif;
    std::string heifNames;
    bool picturesBelow;
};

// Only a kind whose switch is off is counted, so with all three switches on nothing is counted.
// Extensions compare without regard to case, and the HEIF names are joined with '/' in the order
// first met. Files and folders whose names start with a dot are skipped, and so are unknown
// extensions and a bare "heic". The picturesBelow flag is only expected when sub-folders are off;
// with them on, files below are counted like any others.
TEST(SurveyFolder, CountsWhatTheSwitchesLeaveOut) {
    struct Case {
        const char* what;
        std::vector<std::string> files;
        PictureKinds kinds;
        bool subFolders;
        Expected expected;  // GIF, WebP, HEIF counts, HEIF names, pictures below
    } cases[] = {
        {"an empty folder", {}, {}, false, {0, 0, 0, "", false}},
        {"a phone's photos", {"IMG_1.HEIC", "IMG_2.heic", "IMG_3.HEIC"}, {}, false,
         {0, 0, 3, "HEIC", false}},
        {"HEIC and AVIF, their names as first met",
         {"a.heic", "b.avif", "c.HEIC"}, {}, false, {0, 0, 3, "HEIC/AVIF", false}},
        {"switched on, nothing is hidden", {"a.heic", "b.webp", "c.gif"},
         {.gif = true, .webp = true, .heif = true}, false, {0, 0, 0, "", false}},
        {"every switched kind", {"a.gif", "b.webp", "c.webp", "d.heif"}, {}, false,
         {1, 2, 1, "HEIF", false}},
        {"hidden files are not pictures", {".x.heic", "._IMG_1.jpg", ".git/a.jpg"}, {}, false, {0, 0, 0, "", false}},
        {"other files are not pictures", {"notes.txt", "a.tif", "b.xpm", "heic"}, {}, false, {0, 0, 0, "", false}},
        {"a year/month tree", {"2019/07/a.jpg", "2019/08/b.jpg"}, {}, false,
         {0, 0, 0, "", true}},
        {"HEIC below, sub-folders off", {"2019/a.heic"}, {}, false, {0, 0, 0, "", true}},
        {"HEIC below, sub-folders on", {"2019/a.heic", "2019/07/b.heic"}, {}, true,
         {0, 0, 2, "HEIC", false}},
        {"a hidden folder below", {".thumbnails/a.jpg"}, {}, false, {0, 0, 0, "", false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case, so that files from one case never reach the next.
        TempFolder folder;
        for (const std::string& name : c.files) {
            const std::filesystem::path path = folder / name;
            // Names with slashes build a year/month tree, so their folders must exist before the
            // file is written.
            std::filesystem::create_directories(path.parent_path());
            ASSERT_TRUE(WriteFile(path, "x")) << name;
        }
        const FolderSurvey survey =
            SurveyFolder((folder.Path() + "/").c_str(), c.kinds, c.subFolders);
        EXPECT_EQ(survey.Of(FormatSwitch::Gif).count, c.expected.gif);
        EXPECT_EQ(survey.Of(FormatSwitch::Webp).count, c.expected.webp);
        EXPECT_EQ(survey.Of(FormatSwitch::Heif).count, c.expected.heif);
        EXPECT_EQ(survey.Of(FormatSwitch::Heif).names, c.expected.heifNames);
        EXPECT_EQ(survey.picturesBelow, c.expected.picturesBelow);
    }
}

// A huge tree is looked through only so far; a folder that cannot be listed, or none at all,
// holds nothing.
TEST(SurveyFolder, StopsAtItsBudgetAndAtMissingFolders) {
    TempFolder folder;
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(WriteFile(folder / (std::to_string(i) + ".heic"), "x"));
    const std::string path = folder.Path() + "/";
    // The fourth argument caps how many entries are looked at: with 10, only 10 of the 50 files
    // are counted. Without it, all 50 are counted.
    EXPECT_EQ(SurveyFolder(path.c_str(), {}, false, 10).Of(FormatSwitch::Heif).count, 10);
    EXPECT_EQ(SurveyFolder(path.c_str(), {}, false).Of(FormatSwitch::Heif).count, 50);
    // A missing folder and an empty path both give zero, even with sub-folders on.
    EXPECT_EQ(SurveyFolder((path + "missing/").c_str(), {}, true).Of(FormatSwitch::Heif).count, 0);
    EXPECT_EQ(SurveyFolder("", {}, true).Of(FormatSwitch::Heif).count, 0);
}

}  // namespace
