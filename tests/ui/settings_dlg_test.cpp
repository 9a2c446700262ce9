// The settings dialog on the fake display. The user's actions are the messages a backend posts
// (BM_CLICK, WM_COMMAND IDCANCEL, WM_SYSCOMMAND SC_CLOSE), played one after the other from inside
// the dialog's own modal loop.
#include "ui/settings_dlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/profile.h"
#include "platform/dialog/color_dialog.h"
#include "platform/dialog/dialog_template.h"
#include "platform/window/icon.h"
#include "platform/window/message_queue.h"
#include "res/resource.h"
#include "settings/saver_settings.h"
#include "support/fake_dialog_services.h"
#include "support/fake_display.h"
#include "support/full_disk.h"
#include "support/temp_folder.h"
#include "support/texts_in_language.h"
#include "support/without_root.h"
#include "ui/program_info.h"

namespace {

constexpr char kBadColorText[] =
    "背景色の設定値が正しくありません。\nRGB形式（FFFFFF）で指定してください";

// The second page's check boxes, in the file's order of their keys.
constexpr int kSwitchIds[] = {IDC_GIF,    IDC_INFO,        IDC_FIT,   IDC_FULL_COLOR,
                              IDC_ROTATE, IDC_SUB_FOLDERS, IDC_WEBP,  IDC_HEIF,
                              IDC_PAN,    IDC_CAPTION,     IDC_RESUME};

// The first page's keys as a save of the defaults writes them.
const std::string kFirstPageSaved =
    "ImagePath=/\nWaitSec=2\nDispMode=0\nDispTurn=0\nBGColor=000000\n";

// What a dialog shows at one moment.
struct Shown {
    std::string folder, seconds, color;
    bool center = false, random = false, ascending = false, randomTurn = false;
    std::string banner;
    std::vector<std::string> tabs;
};

class SettingsDialog : public testing::Test {
protected:
    void SetUp() override {
        display = FakeDisplay::Install();
        // The framework's own boxes (the data exchange's warning) go to the services too.
        services = FakeDialogServices::Install();
        iniPath = folder / "slidora.ini";
    }
    void TearDown() override { DrainMessages(); }

    // Fills the dialog as the program does from settings read from the file.
    void Fill(const SaverSettings& settings) {
        dialog.ShowSettings(settings);
        dialog.iniPath = iniPath.c_str();
    }

    // Runs the dialog; each step runs once the messages of the step before have been handled.
    INT_PTR Run(std::vector<std::function<void()>> steps) {
        QueueSteps(std::make_shared<std::vector<std::function<void()>>>(std::move(steps)), 0);
        const INT_PTR result = dialog.DoModal();
        display->DropEvents();  // the steps after the one that closed the dialog
        return result;
    }
    void QueueSteps(std::shared_ptr<std::vector<std::function<void()>>> steps, std::size_t at) {
        if (at == steps->size())
            return;
        display->QueueEvent([this, steps, at] {
            (*steps)[at]();
            QueueSteps(steps, at + 1);
        });
    }

    // Fills the dialog from a settings file holding file; from none when file is empty.
    void FillFromFile(const std::string& file) {
        std::filesystem::remove(iniPath);
        if (!file.empty())
            WriteFile(iniPath, file);
        Fill(ReadSaverSettings(iniPath.c_str()));
    }
    // The steps that show the photo page and click each control in turn.
    std::vector<std::function<void()>> ClicksOnPhotoPage(const std::vector<int>& clicks) {
        std::vector<std::function<void()>> steps;
        steps.push_back(
            [this] { PostMessage(Control(IDC_TAB)->params.hwnd, TCM_SETCURFOCUS, 1, 0); });
        for (int id : clicks)
            steps.push_back(Click(id));
        return steps;
    }

    FakeDialogServices::Control* Control(int id) { return services->OpenDialog()->ControlOf(id); }
    std::function<void()> Click(int id) {
        return [this, id] { PostMessage(Control(id)->params.hwnd, BM_CLICK, 0, 0); };
    }
    std::function<void()> Escape() {
        return
            [this] { PostMessage(services->OpenDialog()->params.hwnd, WM_COMMAND, IDCANCEL, 0); };
    }
    std::function<void()> Look(Shown* shown) {
        return [this, shown] {
            shown->folder = Control(IDC_IMAGE_PATH)->text;
            shown->seconds = Control(IDC_WAIT_SEC)->text;
            shown->color = Control(IDC_BG_COLOR)->text;
            shown->center = Control(IDC_DISP_CENTER)->checked;
            shown->random = Control(IDC_DISP_RANDOM)->checked;
            shown->ascending = Control(IDC_TURN_ASCENDING)->checked;
            shown->randomTurn = Control(IDC_TURN_RANDOM)->checked;
            shown->banner = Control(IDC_LIBRARY_BANNER)->text;
            shown->tabs = Control(IDC_TAB)->tabs;
        };
    }
    std::string Saved(const char* key) {
        char value[300] = {};
        GetPrivateProfileStringA("Slidora", key, "(missing)", value, sizeof value, iniPath.c_str());
        return value;
    }

    FakeDisplay* display = nullptr;
    FakeDialogServices* services = nullptr;
    TempFolder folder;
    std::string iniPath;
    CSettingsDlg dialog;
};

TEST_F(SettingsDialog, DefaultsShowAndSaveAsTheFileKeysThem) {
    Fill(SaverSettings{});
    Shown shown;
    EXPECT_EQ(Run({Look(&shown), Click(IDC_SAVE_SETTINGS)}), 0);
    EXPECT_EQ(shown.folder, "");
    EXPECT_EQ(shown.seconds, "2");
    EXPECT_EQ(shown.color, "000000");
    EXPECT_TRUE(shown.center);
    EXPECT_FALSE(shown.random);
    EXPECT_TRUE(shown.ascending);
    EXPECT_FALSE(shown.randomTurn);
    EXPECT_EQ(shown.banner, kLibraryBanner);
    EXPECT_EQ(shown.tabs, (std::vector<std::string>{"こちらから環境設定が行えます", "写真"}));
    EXPECT_EQ(*ReadFile(iniPath),
              "[Slidora]\nImagePath=/\nWaitSec=2\nDispMode=0\nDispTurn=0\nBGColor=000000\n");
}

// Loading limits the seconds box to 3 characters, the fade's to 5 and the colour box to 6.
TEST_F(SettingsDialog, LoadingLimitsTheTextBoxes) {
    Fill(SaverSettings{});
    LRESULT seconds = 0, fade = 0, color = 0, folderBox = 0;
    Run({[&] {
             seconds = SendMessage(Control(IDC_WAIT_SEC)->params.hwnd, EM_GETLIMITTEXT, 0, 0);
             fade = SendMessage(Control(IDC_FADE)->params.hwnd, EM_GETLIMITTEXT, 0, 0);
             color = SendMessage(Control(IDC_BG_COLOR)->params.hwnd, EM_GETLIMITTEXT, 0, 0);
             folderBox = SendMessage(Control(IDC_IMAGE_PATH)->params.hwnd, EM_GETLIMITTEXT, 0, 0);
         },
         Escape()});
    EXPECT_EQ(seconds, 3);
    EXPECT_EQ(fade, 5);
    EXPECT_EQ(color, 6);
    EXPECT_EQ(folderBox, 0);  // no limit
}

TEST_F(SettingsDialog, ShowsIconsAndTheCaption) {
    Fill(SaverSettings{});
    HICON folderIcon = nullptr, colorIcon = nullptr, windowIcon = nullptr;
    std::string caption;
    Run({[&] {
             folderIcon = Control(IDC_BROWSE_FOLDER)->icon;
             colorIcon = Control(IDC_CHOOSE_COLOR)->icon;
             windowIcon = services->OpenDialog()->icon;
             caption = services->OpenDialog()->caption;
         },
         Escape()});
    EXPECT_EQ(folderIcon, LoadIconResource(IDI_FOLDER));
    EXPECT_EQ(colorIcon, LoadIconResource(IDI_COLOR));
    EXPECT_EQ(windowIcon, LoadIconResource(IDR_MAINFRAME));
    EXPECT_NE(windowIcon, nullptr);
    EXPECT_EQ(caption, "画像表示 スクリーンセーバ");
}

// The spin keeps 1 .. 359 and writes its position into the seconds box; SetPos hands it the low
// 16 bits of the number, read as a signed position.
TEST_F(SettingsDialog, SecondsFromTheFileAreKeptInsideTheSpinRange) {
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"1000", "359"}, {"360", "359"}, {"359", "359"}, {"2", "2"},     {"1", "1"},
        {"0", "1"},      {"-5", "1"},    {"abc", "1"},   {"65538", "2"}, {"32768", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::filesystem::remove(iniPath);
        Fill(SaverSettings{});
        dialog.waitSecText = c.text;
        Shown shown;
        EXPECT_EQ(Run({Look(&shown), Click(IDC_SAVE_SETTINGS)}), 0);
        EXPECT_EQ(shown.seconds, c.shown);
        EXPECT_EQ(Saved("WaitSec"), c.shown);
    }
}

TEST_F(SettingsDialog, SpinArrowsStepInsideTheRange) {
    Fill(SaverSettings{});
    dialog.waitSecText = "358";
    auto up = [this] { PostMessage(Control(IDC_WAIT_SPIN)->params.hwnd, WM_KEYDOWN, VK_UP, 1); };
    Shown shown;
    Run({up, up, up, Look(&shown), Click(IDC_SAVE_SETTINGS)});
    EXPECT_EQ(shown.seconds, "359");
    EXPECT_EQ(Saved("WaitSec"), "359");
}

TEST_F(SettingsDialog, RadioGroupsShowAndSaveTheirIndex) {
    const struct {
        int value;
        bool first, second;
        const char* saved;
    } cases[] = {
        {0, true, false, "0"},
        {1, false, true, "1"},
        {-1, false, false, "-1"},
        {2, false, false, "-1"},  // a value of no button shows none and saves -1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Fill(SaverSettings{});
        dialog.dispMode = c.value;
        dialog.dispTurn = c.value;
        Shown shown;
        Run({Look(&shown), Click(IDC_SAVE_SETTINGS)});
        EXPECT_EQ(shown.center, c.first);
        EXPECT_EQ(shown.random, c.second);
        EXPECT_EQ(shown.ascending, c.first);
        EXPECT_EQ(shown.randomTurn, c.second);
        EXPECT_EQ(Saved("DispMode"), c.saved);
        EXPECT_EQ(Saved("DispTurn"), c.saved);
    }
}

// Clicking a radio button selects it and clears only the other button of its own group.
TEST_F(SettingsDialog, ClickedRadioButtonsAreSaved) {
    Fill(SaverSettings{});
    Shown shown;
    Run({Click(IDC_DISP_RANDOM), Look(&shown), Click(IDC_SAVE_SETTINGS)});
    EXPECT_FALSE(shown.center);
    EXPECT_TRUE(shown.random);
    EXPECT_TRUE(shown.ascending);
    EXPECT_EQ(Saved("DispMode"), "1");
    EXPECT_EQ(Saved("DispTurn"), "0");
}

// A chooser first reads back what the user changed in the other controls: without that, showing
// its result would put the radio buttons and the seconds back as they were.
TEST_F(SettingsDialog, ChoosersKeepWhatWasChangedBeforeThem) {
    const auto spinUp = [this] {
        PostMessage(Control(IDC_WAIT_SPIN)->params.hwnd, WM_KEYDOWN, VK_UP, 1);
    };
    const struct {
        const char* what;
        std::vector<std::function<void()>> steps;
    } cases[] = {
        {"colour, then folder",
         {Click(IDC_DISP_RANDOM), spinUp, Click(IDC_CHOOSE_COLOR), Click(IDC_BROWSE_FOLDER),
          Click(IDC_SAVE_SETTINGS)}},
        {"folder, then colour",
         {Click(IDC_DISP_RANDOM), spinUp, Click(IDC_BROWSE_FOLDER), Click(IDC_CHOOSE_COLOR),
          Click(IDC_SAVE_SETTINGS)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(iniPath);
        Fill(SaverSettings{});
        services->colorChoice = RGB(0x12, 0x34, 0x56);
        services->folderChoice = "/photos";
        EXPECT_EQ(Run(c.steps), 0);
        EXPECT_EQ(Saved("DispMode"), "1");
        EXPECT_EQ(Saved("WaitSec"), "3");
        EXPECT_EQ(Saved("BGColor"), "563412");
        EXPECT_EQ(Saved("ImagePath"), "/photos/");
    }
}

TEST_F(SettingsDialog, ColorTextMustStartWithSixHexDigits) {
    const struct {
        const char* text;
        bool saved;
    } cases[] = {
        {"00ff0A", true}, {"FFFFFF", true},  {"12345", false},
        {"", false},      {"GG0000", false}, {"0000 F", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        WriteFile(iniPath, "[Slidora]\nGif=1\n");
        services->shownBoxes.clear();
        Fill(SaverSettings{});
        dialog.bgColorText = c.text;
        const INT_PTR result = Run({Click(IDC_SAVE_SETTINGS), Escape()});
        if (c.saved) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(Saved("BGColor"), c.text);
            EXPECT_TRUE(services->shownBoxes.empty());
        } else {
            // The warning, then the dialog is still open and the Escape cancels it.
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_EQ(*ReadFile(iniPath), "[Slidora]\nGif=1\n");
            ASSERT_EQ(services->shownBoxes.size(), 1u);
            EXPECT_EQ(services->shownBoxes[0].text, kBadColorText);
            EXPECT_EQ(services->shownBoxes[0].caption, "警告");
            EXPECT_EQ(services->shownBoxes[0].type, MB_OK | MB_ICONEXCLAMATION);
        }
    }
}

// A colour written by hand with a minus sign formats to eight digits: the length check of the data
// exchange refuses it with the framework's warning and puts the focus on the colour box.
TEST_F(SettingsDialog, TooLongColorTextGetsTheLengthWarning) {
    WriteFile(iniPath, "[Slidora]\nBGColor=-5\n");
    Fill(ReadSaverSettings(iniPath.c_str()));
    ASSERT_EQ(dialog.bgColorText, "FFFFFFFB");
    int focused = 0;
    const INT_PTR result =
        Run({Click(IDC_SAVE_SETTINGS),
             [&] {
                 if (const FakeDialogServices::Control* control = services->OpenDialog()->focus)
                     focused = control->params.id;
             },
             Escape()});
    EXPECT_EQ(result, IDCANCEL);
    ASSERT_EQ(services->shownBoxes.size(), 1u);
    EXPECT_EQ(services->shownBoxes[0].text, "6 文字以内で入力してください。");
    EXPECT_EQ(focused, IDC_BG_COLOR);
    EXPECT_EQ(*ReadFile(iniPath), "[Slidora]\nBGColor=-5\n");
}

TEST_F(SettingsDialog, SavingKeepsEveryOtherLine) {
    const std::string before =
        "; saver settings\r\n[Other]\r\nImagePath=/elsewhere/\r\n[Slidora]\r\nGif=1\r\n"
        "WaitSec=7\r\nInfo=10\r\nExtra = kept \r\n";
    WriteFile(iniPath, before);
    Fill(ReadSaverSettings(iniPath.c_str()));
    dialog.imagePath = "/pictures";
    EXPECT_EQ(Run({Click(IDC_SAVE_SETTINGS)}), 0);
    EXPECT_EQ(*ReadFile(iniPath),
              "; saver settings\r\n[Other]\r\nImagePath=/elsewhere/\r\n[Slidora]\r\nGif=1\r\n"
              "WaitSec=7\r\nInfo=10\r\nExtra = kept \r\nImagePath=/pictures/\r\nDispMode=0\r\n"
              "DispTurn=0\r\nBGColor=000000\r\n");
}

TEST_F(SettingsDialog, FolderTextGetsOneTrailingSlashWhenSaved) {
    for (const char* path : {"/pictures", "/pictures/", "", "/"}) {
        SCOPED_TRACE(path);
        Fill(SaverSettings{});
        dialog.imagePath = path;
        Run({Click(IDC_SAVE_SETTINGS)});
        const std::string expected =
            std::string(path).ends_with('/') ? path : std::string(path) + "/";
        EXPECT_EQ(Saved("ImagePath"), expected);
    }
}

TEST_F(SettingsDialog, CancellingWritesNothing) {
    const std::string before = "[Slidora]\nImagePath=/old/\nWaitSec=5\n";
    const std::function<void()> closers[] = {
        Click(IDCANCEL),
        Escape(),
        [this] {  // the close box
            PostMessage(services->OpenDialog()->params.hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        },
    };
    for (const auto& close : closers) {
        WriteFile(iniPath, before);
        Fill(ReadSaverSettings(iniPath.c_str()));
        services->colorChoice = RGB(1, 2, 3);
        services->folderChoice = "/new";
        EXPECT_EQ(
            Run({Click(IDC_DISP_RANDOM), Click(IDC_CHOOSE_COLOR), Click(IDC_BROWSE_FOLDER), close}),
            IDCANCEL);
        EXPECT_EQ(*ReadFile(iniPath), before);
    }
    std::filesystem::remove(iniPath);
    Fill(SaverSettings{});
    Run({Escape()});
    EXPECT_FALSE(std::filesystem::exists(iniPath));
}

TEST_F(SettingsDialog, ColorChooserResultShowsAsBlueGreenRed) {
    const struct {
        COLORREF chosen;
        const char* shown;
    } cases[] = {
        {RGB(255, 0, 0), "0000FF"},
        {RGB(0, 0, 255), "FF0000"},
        {RGB(0x12, 0x34, 0x56), "563412"},
    };
    for (const auto& c : cases) {
        Fill(SaverSettings{});
        services->colorChoice = c.chosen;
        Shown shown;
        Run({Click(IDC_CHOOSE_COLOR), Look(&shown), Click(IDC_SAVE_SETTINGS)});
        EXPECT_EQ(shown.color, c.shown);
        EXPECT_EQ(Saved("BGColor"), c.shown);
    }
}

TEST_F(SettingsDialog, ColorChooserStartsAtTheShownColorAndCancelKeepsIt) {
    Fill(SaverSettings{});
    dialog.bgColorText = "0000FF";
    services->colorChoice.reset();
    Shown shown;
    Run({Click(IDC_CHOOSE_COLOR), Look(&shown), Escape()});
    EXPECT_EQ(services->colorStarts, std::vector<COLORREF>{RGB(255, 0, 0)});
    EXPECT_EQ(shown.color, "0000FF");
}

// The colour button's face shows the colour the box spells (blue first), from the start and after
// each choice; a cancelled chooser leaves both as they were.
TEST_F(SettingsDialog, ColorButtonShowsTheColorOfTheBox) {
    const struct {
        const char* what;
        const char* start;
        std::optional<COLORREF> chosen;  // none: the chooser is cancelled
        COLORREF before, after;
    } cases[] = {
        {"red chosen over black", "000000", RGB(255, 0, 0), RGB(0, 0, 0), RGB(255, 0, 0)},
        {"blue over red", "0000FF", RGB(0, 0, 255), RGB(255, 0, 0), RGB(0, 0, 255)},
        {"cancelled", "563412", std::nullopt, RGB(0x12, 0x34, 0x56), RGB(0x12, 0x34, 0x56)},
        {"a text too long for the box", "FF123456", std::nullopt, RGB(0x56, 0x34, 0x12),
         RGB(0x56, 0x34, 0x12)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fill(SaverSettings{});
        dialog.bgColorText = c.start;
        services->colorChoice = c.chosen;
        std::optional<COLORREF> before, after;
        Run({[&] {
                 before = Control(IDC_CHOOSE_COLOR)->faceColor;
                 Click(IDC_CHOOSE_COLOR)();
             },
             [&] { after = Control(IDC_CHOOSE_COLOR)->faceColor; }, Escape()});
        EXPECT_EQ(before, c.before);
        EXPECT_EQ(after, c.after);
    }
}

// Template 102 control by control, as the dialog's description lays it out: id, class, text,
// place and size in dialog units, and styles (WS_CHILD and WS_VISIBLE are implied).
TEST(SettingsTemplate, HoldsEveryControlInTemplateOrder) {
    const DialogTemplate* dialog = LoadDialogTemplate(IDD_SETTINGS);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->style,
              WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
    EXPECT_EQ(dialog->exStyle, WS_EX_APPWINDOW);
    EXPECT_EQ(dialog->cx, 203);
    EXPECT_EQ(dialog->cy, 396);
    EXPECT_EQ(dialog->caption, "画像表示 スクリーンセーバ");
    EXPECT_EQ(dialog->pointSize, 9);
    EXPECT_EQ(dialog->faceName, "ＭＳ Ｐゴシック");

    constexpr DWORD kReadOnlyEdit = WS_BORDER | ES_READONLY | ES_AUTOHSCROLL;
    const DialogItemTemplate expected[] = {
        {1009, WC_BUTTON, BS_DEFPUSHBUTTON | WS_TABSTOP, "設定(&S)", 95, 376, 50, 14},
        {2, WC_BUTTON, BS_PUSHBUTTON | WS_TABSTOP, "ｷｬﾝｾﾙ(&C)", 146, 376, 50, 14},
        {1000, WC_EDIT, kReadOnlyEdit | WS_TABSTOP, "", 14, 143, 157, 14},
        {1005, WC_BUTTON, BS_ICON | BS_LEFT | BS_TOP | WS_TABSTOP, "", 173, 143, 15, 14},
        {1004, WC_BUTTON, BS_AUTORADIOBUTTON | WS_GROUP, "中央表示", 17, 176, 43, 10},
        {1006, WC_BUTTON, BS_AUTORADIOBUTTON | WS_TABSTOP, "ﾗﾝﾀﾞﾑ表示", 17, 188, 47, 10},
        {1012, WC_BUTTON, BS_AUTORADIOBUTTON | WS_GROUP, "昇順", 76, 176, 30, 10},
        {1013, WC_BUTTON, BS_AUTORADIOBUTTON | WS_TABSTOP, "ﾗﾝﾀﾞﾑ", 76, 188, 34, 10},
        {1002, WC_EDIT, kReadOnlyEdit | WS_TABSTOP, "", 120, 179, 42, 14},
        {1003, WC_BUTTON, BS_ICON | WS_TABSTOP, "色選択(&O)", 164, 173, 24, 26},
        {1007, WC_EDIT, kReadOnlyEdit, "", 15, 218, 29, 14},
        {1011, UPDOWN_CLASS,
         UDS_ARROWKEYS | UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | WS_TABSTOP, "Spin1", 40,
         217, 9, 14},
        // The second page (写真).
        {1015, WC_BUTTON, BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, "大きい画像は画面に合わせて縮小",
         17, 142, 170, 10},
        {1016, WC_BUTTON, BS_AUTOCHECKBOX | WS_TABSTOP, "JPEGをﾌﾙｶﾗｰで表示", 17, 152, 170, 10},
        {1017, WC_BUTTON, BS_AUTOCHECKBOX | WS_TABSTOP, "写真を撮影時の向きに回転", 17, 162, 170,
         10},
        {1023, WC_BUTTON, BS_AUTOCHECKBOX | WS_TABSTOP, "画像の情報を表示", 17, 172, 170, 10},
        {1018, WC_BUTTON, BS_AUTOCHECKBOX | WS_TABSTOP, "ｻﾌﾞﾌｫﾙﾀﾞの画像も表示", 17, 198, 170, 10},
        {1024, WC_BUTTON, BS_AUTOCHECKBOX | WS_TABSTOP, "GIF画像も表示", 17, 208, 170, 10},
        {1019, WC_BUTTON, BS_AUTOCHECKBOX | WS_TABSTOP, "WebP画像も表示", 17, 218, 170, 10},
        {1020, WC_BUTTON, BS_AUTOCHECKBOX | WS_TABSTOP, "HEIC/HEIF/AVIF画像も表示", 17, 228, 170,
         10},
        {1025, WC_BUTTON, BS_AUTOCHECKBOX | WS_TABSTOP, "ゆっくり動かす(パン・ズーム)", 17, 255,
         170, 10},
        {1028, WC_STATIC, SS_LEFT, "フェード(ミリ秒)", 17, 269, 68, 8},
        {1026, WC_EDIT, kReadOnlyEdit, "", 88, 266, 34, 14},
        {1027, UPDOWN_CLASS,
         UDS_ARROWKEYS | UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | WS_TABSTOP, "Spin2",
         117, 265, 9, 14},
        {1030, WC_BUTTON, BS_AUTOCHECKBOX | WS_TABSTOP, "撮影日とフォルダを表示", 17, 300, 170, 10},
        {1031, WC_BUTTON, BS_AUTOCHECKBOX | WS_TABSTOP, "前回の続きから表示", 17, 310, 170, 10},
        {1036, WC_BUTTON, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, "主モニターのみ", 17, 337,
         170, 10},
        {1037, WC_BUTTON, BS_AUTORADIOBUTTON, "モニターごとに別の画像", 17, 347, 170, 10},
        {1038, WC_BUTTON, BS_AUTORADIOBUTTON, "全モニターに同じ画像", 17, 357, 170, 10},
        {1021, WC_BUTTON, BS_GROUPBOX, "画像の表示方法", 11, 131, 181, 53},
        {1022, WC_BUTTON, BS_GROUPBOX, "表示するﾌｧｲﾙ", 11, 186, 181, 55},
        {1029, WC_BUTTON, BS_GROUPBOX, "画像の動き", 11, 243, 181, 43},
        {1032, WC_BUTTON, BS_GROUPBOX, "その他", 11, 288, 181, 35},
        {1039, WC_BUTTON, BS_GROUPBOX, "モニター", 11, 325, 181, 45},
        {1008, WC_BUTTON, BS_PUSHBUTTON | WS_TABSTOP, kSupportPageUrl, 74, 79, 118, 14},
        {IDC_STATIC, WC_BUTTON, BS_GROUPBOX, "画像の保存してあるﾌｫﾙﾀﾞﾊﾟｽ名", 11, 134, 181, 27},
        {IDC_STATIC, WC_BUTTON, BS_GROUPBOX, "背景色", 116, 165, 76, 37},
        {IDC_STATIC, WC_BUTTON, BS_GROUPBOX, "画像表示位置", 10, 165, 56, 37},
        {IDC_STATIC, WC_BUTTON, BS_GROUPBOX, "表示切替時間", 10, 206, 56, 31},
        {IDC_STATIC, WC_STATIC, SS_LEFT | WS_GROUP, "秒", 51, 221, 8, 8},
        {IDC_STATIC, WC_STATIC, SS_BLACKFRAME, "", 7, 113, 189, 1},
        {IDC_STATIC, WC_STATIC, SS_LEFT | SS_NOPREFIX, "画像表示 スクリーンセーバ", 45, 9, 86, 8},
        {IDC_STATIC, WC_STATIC, SS_LEFT, "プログラムサポート", 9, 82, 56, 8},
        {IDC_STATIC, WC_STATIC, SS_LEFT, "このプログラムはフリーソフトウェアです。", 9, 52, 120, 8},
        {IDC_STATIC, WC_STATIC, SS_LEFT,
         "ご意見・ご感想・ご要望は下記のサポートページへお願いします。", 9, 64, 188, 8},
        {IDC_STATIC, WC_STATIC, SS_LEFT | SS_NOPREFIX, " Version 1.00", 43, 22, 83, 8},
        {IDC_STATIC, WC_BUTTON, BS_GROUPBOX, "表示順番", 69, 165, 44, 37},
        {1035, WC_STATIC, SS_RIGHT | WS_GROUP, "", 7, 100, 189, 8},
        {IDC_STATIC, WC_STATIC, SS_ICON, "128", 16, 7, 20, 21},  // the text names the icon
        {1014, WC_TABCONTROL, 0, "Tab1", 7, 119, 189, 253},
    };
    ASSERT_EQ(dialog->items.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE("control " + std::to_string(i + 1));
        const DialogItemTemplate& item = dialog->items[i];
        const DialogItemTemplate& want = expected[i];
        EXPECT_EQ(item.id, want.id);
        EXPECT_EQ(item.className, want.className);
        EXPECT_EQ(item.style, want.style);
        EXPECT_EQ(item.text, want.text);
        EXPECT_EQ(std::vector<int>({item.x, item.y, item.cx, item.cy}),
                  std::vector<int>({want.x, want.y, want.cx, want.cy}));
    }
}

TEST(HexTextToColor, ReadsHexDigitsLastLowest) {
    CSettingsDlg dialog;
    EXPECT_EQ(dialog.HexTextToColor(""), 0u);
    EXPECT_EQ(dialog.HexTextToColor("0000FF"), RGB(255, 0, 0));
    EXPECT_EQ(dialog.HexTextToColor("ff0000"), RGB(0, 0, 255));
    EXPECT_EQ(dialog.HexTextToColor("abc"), 0xABCu);
}

TEST(ColorDialog, CustomColorsStartWhite) {
    const COLORREF* custom = CColorDialog::GetSavedCustomColors();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(custom[i], RGB(255, 255, 255));
}

TEST_F(SettingsDialog, FolderChooserOpensOnTheTextAndReturnsItWithASlash) {
    const struct {
        const char* current;
        std::optional<std::string> chosen;
        const char* shown;
    } cases[] = {
        {"/pics/", "/photos", "/photos/"},
        {"", "/", "/"},
        {"/pics/", std::nullopt, "/pics/"},
        {"/pics", "/a b/写真", "/a b/写真/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        services->folderRequests.clear();
        Fill(SaverSettings{});
        dialog.imagePath = c.current;
        services->folderChoice = c.chosen;
        Shown shown;
        Run({Click(IDC_BROWSE_FOLDER), Look(&shown), Escape()});
        ASSERT_EQ(services->folderRequests.size(), 1u);
        EXPECT_EQ(services->folderRequests[0].first,
                  "画像が保存してあるフォルダを選択してください");
        EXPECT_EQ(services->folderRequests[0].second, c.current);
        EXPECT_EQ(shown.folder, c.shown);
    }
}

// The button shows the address as it is, an '&' too (doubled, so that it marks no mnemonic), and
// opens it unchanged; the dialog stays open and nothing is saved.
TEST_F(SettingsDialog, SupportButtonShowsTheAddressAndOpensIt) {
    const struct {
        const char* address;  // null: the build's address
        const char* text;     // null: not looked at
    } cases[] = {
        {nullptr, nullptr},
        {"https://example.org/support/", "https://example.org/support/"},
        {"https://example.org/?a=1&b=2", "https://example.org/?a=1&&b=2"},
        {"file:///opt/R&&D/index.html#&", "file:///opt/R&&&&D/index.html#&&"},
    };
    for (const auto& c : cases) {
        const std::string address = c.address ? c.address : SupportPageUrl().str();
        SCOPED_TRACE(address);
        services->openedUrls.clear();
        Fill(SaverSettings{});
        if (c.address)
            dialog.supportPageUrl = c.address;
        std::string text;
        EXPECT_EQ(Run({[&] { text = Control(IDC_SUPPORT_PAGE)->text; }, Click(IDC_SUPPORT_PAGE),
                       Escape()}),
                  IDCANCEL);
        if (c.text) {
            EXPECT_EQ(text, c.text);
        }
        EXPECT_EQ(services->openedUrls, std::vector<std::string>{address});
        EXPECT_TRUE(services->shownBoxes.empty());
        EXPECT_FALSE(std::filesystem::exists(iniPath));
    }
}

// Without a browser to start, a message gives the address to open by hand; the dialog stays open.
TEST_F(SettingsDialog, SupportPageThatCannotBeOpenedShowsItsAddress) {
    services->urlsOpen = false;
    Fill(SaverSettings{});
    dialog.supportPageUrl = "https://example.org/?a=1&b=2";
    EXPECT_EQ(Run({Click(IDC_SUPPORT_PAGE), Escape()}), IDCANCEL);
    EXPECT_EQ(services->openedUrls, std::vector<std::string>{"https://example.org/?a=1&b=2"});
    ASSERT_EQ(services->shownBoxes.size(), 1u);
    EXPECT_EQ(services->shownBoxes[0].text,
              "サポートページを開けませんでした。\nブラウザで次のアドレスを開いてください。\n\n"
              "https://example.org/?a=1&b=2");
    EXPECT_EQ(services->shownBoxes[0].caption, "プログラムサポート");
    EXPECT_EQ(services->shownBoxes[0].type, MB_OK | MB_ICONINFORMATION);
    EXPECT_FALSE(std::filesystem::exists(iniPath));
}

// A save that fails says so, names the file and the system's reason, keeps the dialog open and the
// old file as it was.
TEST_F(SettingsDialog, FailedSaveIsReportedAndKeepsTheOldFile) {
    const std::string before = "[Slidora]\nWaitSec=5\n";
    WriteFile(iniPath, before);
    struct Case {
        const char* what;
        std::string path;
        std::string imagePath;
        const char* reason;
    };
    const Case cases[] = {
        {"folder is a file", iniPath + "/slidora.ini", "/pictures/", "Not a directory"},
        {"the path is a folder", folder.Path(), "/pictures/", "Is a directory"},
        {"a line break in the folder name", iniPath, "/pic\ntures/", "Invalid argument"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        services->shownBoxes.clear();
        Fill(SaverSettings{});
        dialog.iniPath = c.path.c_str();
        dialog.imagePath = c.imagePath.c_str();
        EXPECT_EQ(Run({Click(IDC_SAVE_SETTINGS), Escape()}), IDCANCEL);
        ASSERT_EQ(services->shownBoxes.size(), 1u);
        EXPECT_EQ(services->shownBoxes[0].text,
                  "設定を保存できませんでした。\n" + c.path + ": " + c.reason);
        EXPECT_EQ(services->shownBoxes[0].type, MB_OK | MB_ICONERROR);
        EXPECT_EQ(*ReadFile(iniPath), before);
    }
}

// Writes that the system refuses only to a user (a read-only file or folder) or only on a full disk
// run in a child process; the child's answer is whether the message gave the reason.
TEST_F(SettingsDialog, RefusedSaveIsReportedWithTheSystemsReason) {
    const std::string before = "[Slidora]\nWaitSec=5\n";
    using Check = std::function<bool()>;
    const struct {
        const char* what;
        std::function<bool(const Check&)> holds;
        const char* reason;
    } cases[] = {
        {"full disk", [](const Check& check) { return HoldsOnFullDisk(16, check); },
         "File too large"},
        {"read-only file in a writable folder",
         [&](const Check& check) {
             chmod(folder.Path().c_str(), 0700);
             chmod(iniPath.c_str(), 0444);
             return HoldsWithoutRoot({folder.Path(), iniPath}, check);
         },
         "Permission denied"},
        {"read-only folder",
         [&](const Check& check) {
             chmod(folder.Path().c_str(), 0555);
             chmod(iniPath.c_str(), 0444);
             return HoldsWithoutRoot({folder.Path(), iniPath}, check);
         },
         "Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(iniPath, before);
        const std::string expected = "設定を保存できませんでした。\n" + iniPath + ": " + c.reason;
        const bool reported = c.holds([&] {
            Fill(SaverSettings{});
            const bool cancelled = Run({Click(IDC_SAVE_SETTINGS), Escape()}) == IDCANCEL;
            const bool told =
                services->shownBoxes.size() == 1 && services->shownBoxes[0].text == expected;
            if (!told && !services->shownBoxes.empty())
                std::fprintf(stderr, "shown: %s\n", services->shownBoxes[0].text.c_str());
            return cancelled && told;
        });
        EXPECT_TRUE(reported);
        EXPECT_EQ(*ReadFile(iniPath), before);
    }
}

// The controls on screen: the id, and for the many controls without one the text.
using ShownControls = std::set<std::string>;
ShownControls VisibleControls(const FakeDialogServices::Dialog* dialog) {
    ShownControls shown;
    for (const auto& control : dialog->controls) {
        if (control->visible)
            shown.insert(control->params.id != IDC_STATIC ? std::to_string(control->params.id)
                                                          : control->text);
    }
    return shown;
}

// The tab control shows one page at a time; what lies outside it stays.
TEST_F(SettingsDialog, TabsShowOnePageAtATime) {
    const ShownControls outside = {"1009",
                                   "2",
                                   "1008",
                                   "1035",
                                   "1014",
                                   "",
                                   "画像表示 スクリーンセーバ",
                                   "プログラムサポート",
                                   "このプログラムはフリーソフトウェアです。",
                                   "ご意見・ご感想・ご要望は下記のサポートページへお願いします。",
                                   " Version 1.00"};
    const ShownControls settingsPage = {"1000",
                                        "1005",
                                        "1004",
                                        "1006",
                                        "1012",
                                        "1013",
                                        "1002",
                                        "1003",
                                        "1007",
                                        "1011",
                                        "画像の保存してあるﾌｫﾙﾀﾞﾊﾟｽ名",
                                        "背景色",
                                        "画像表示位置",
                                        "表示切替時間",
                                        "秒",
                                        "表示順番"};
    const ShownControls photoPage = {"1015", "1016", "1017", "1018", "1019", "1020", "1021", "1022",
                                     "1023", "1024", "1025", "1026", "1027", "1028", "1029", "1030",
                                     "1031", "1032", "1036", "1037", "1038", "1039"};
    const auto with = [&outside](const ShownControls& page) {
        ShownControls all = outside;
        all.insert(page.begin(), page.end());
        return all;
    };
    const auto choose = [this](int tab) {
        return [this, tab] {
            PostMessage(Control(IDC_TAB)->params.hwnd, TCM_SETCURFOCUS, static_cast<WPARAM>(tab),
                        0);
        };
    };
    Fill(SaverSettings{});
    std::vector<ShownControls> seen;
    std::vector<int> selected;
    const auto look = [&] {
        seen.push_back(VisibleControls(services->OpenDialog()));
        selected.push_back(Control(IDC_TAB)->selectedTab);
    };
    // Each step looks, then acts: a step that posts nothing would let the next one run before
    // the message of the one before it is handled.
    const auto then = [&look](std::function<void()> act) {
        return [&look, act] {
            look();
            act();
        };
    };
    Run({then(choose(1)), then(choose(0)), then(Escape())});
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], with(settingsPage));
    EXPECT_EQ(seen[1], with(photoPage));
    EXPECT_EQ(seen[2], with(settingsPage));
    EXPECT_EQ(selected, (std::vector<int>{0, 1, 0}));
}

// Each box starts as the file holds its switch, a value other than 1 reading as off; the fade's
// box as the file holds it, taken into its range.
TEST_F(SettingsDialog, PhotoSwitchesStartFromTheFile) {
    const struct {
        const char* file;
        std::vector<bool> checked;  // GIF, information, fit, full colour, rotate, sub-folders,
                                    // WebP, HEIF, pan, caption, resume
        const char* fade = "0";
    } cases[] = {
        {"", {false, false, false, false, false, false, false, false, false, false, false}},
        {"[Slidora]\nGif=1\nInfo=1\nFit=1\nFullColor=1\nRotate=1\nSubFolders=1\nWebp=1\nHeif=1\n"
         "Pan=1\nFade=1500\nCaption=1\nResume=1\n",
         {true, true, true, true, true, true, true, true, true, true, true},
         "1500"},
        {"[Slidora]\nFit=0\nRotate=yes\nWebp=1\nInfo=1\nPan=on\nFade=-40\nCaption=2\nResume=1\n",
         {false, true, false, false, false, false, true, false, false, false, true}},
        {"[Slidora]\nFade=20000\n",
         {false, false, false, false, false, false, false, false, false, false, false},
         "10000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        WriteFile(iniPath, c.file);
        Fill(ReadSaverSettings(iniPath.c_str()));
        std::vector<bool> checked;
        std::string fade;
        Run({[&] {
                 for (int id : kSwitchIds)
                     checked.push_back(Control(id)->checked);
                 fade = Control(IDC_FADE)->text;
             },
             Escape()});
        EXPECT_EQ(checked, c.checked);
        EXPECT_EQ(fade, c.fade);
    }
}

// A switch or the fade is written only when its box differs from the file's value (or the default
// when the file has none): untouched, or clicked back, the file keeps its bytes. The fade's arrows
// step by a tenth of a second.
TEST_F(SettingsDialog, PhotoSwitchesAreWrittenOnlyWhenChanged) {
    const std::string& firstPage = kFirstPageSaved;
    const struct {
        const char* what;
        std::string file;
        std::vector<int> clicks;
        std::string saved;
        std::vector<UINT> fadeKeys = {};  // pressed on the fade's spin after the clicks
    } cases[] = {
        {"untouched, absent", "", {}, "[Slidora]\n" + firstPage},
        {"untouched, odd values",
         "[Slidora]\nFit=1\nRotate=yes\nWebp=0\nHeif=10\n",
         {},
         "[Slidora]\nFit=1\nRotate=yes\nWebp=0\nHeif=10\n" + firstPage},
        {"clicked back",
         "[Slidora]\nFit=1\n",
         {IDC_FIT, IDC_FIT, IDC_WEBP, IDC_WEBP},
         "[Slidora]\nFit=1\n" + firstPage},
        {"turned on, absent", "", {IDC_SUB_FOLDERS}, "[Slidora]\n" + firstPage + "SubFolders=1\n"},
        {"turned off",
         "[Slidora]\nFit=1\nHeif=1\n",
         {IDC_HEIF},
         "[Slidora]\nFit=1\nHeif=0\n" + firstPage},
        {"on over a value read as off",
         "[Slidora]\nRotate=yes\n",
         {IDC_ROTATE},
         "[Slidora]\nRotate=1\n" + firstPage},
        {"all eleven turned on",
         "",
         {IDC_HEIF, IDC_FIT, IDC_RESUME, IDC_PAN, IDC_WEBP, IDC_INFO, IDC_ROTATE, IDC_CAPTION,
          IDC_SUB_FOLDERS, IDC_GIF, IDC_FULL_COLOR},
         "[Slidora]\n" + firstPage +
             "Gif=1\nInfo=1\nFit=1\nFullColor=1\nRotate=1\nSubFolders=1\nWebp=1\nHeif=1\nPan=1\n"
             "Caption=1\nResume=1\n"},
        {"caption off and resume clicked back",
         "[Slidora]\nCaption=1\nResume=1\n",
         {IDC_CAPTION, IDC_RESUME, IDC_RESUME},
         "[Slidora]\nCaption=0\nResume=1\n" + firstPage},
        {"fade stepped up, absent",
         "",
         {},
         "[Slidora]\n" + firstPage + "Fade=200\n",
         {VK_UP, VK_UP}},
        {"fade stepped back",
         "[Slidora]\nFade=1500\n",
         {},
         "[Slidora]\nFade=1500\n" + firstPage,
         {VK_UP, VK_DOWN}},
        {"fade down to none, with pan",
         "[Slidora]\nFade=150\n",
         {IDC_PAN},
         "[Slidora]\nFade=0\n" + firstPage + "Pan=1\n",
         {VK_DOWN, VK_DOWN}},
        {"untouched, odd fade",
         "[Slidora]\nFade=12ab\nPan=yes\n",
         {},
         "[Slidora]\nFade=12ab\nPan=yes\n" + firstPage},
        {"fade held at its top",
         "[Slidora]\nFade=99999\n",
         {},
         "[Slidora]\nFade=99999\n" + firstPage,
         {VK_UP}},
        {"GIF and information, as the other switches",
         "[Slidora]\nInfo=1\nGif=1\n",
         {IDC_INFO, IDC_GIF, IDC_GIF},
         "[Slidora]\nInfo=0\nGif=1\n" + firstPage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FillFromFile(c.file);
        std::vector<std::function<void()>> steps = ClicksOnPhotoPage(c.clicks);
        for (UINT key : c.fadeKeys) {
            steps.push_back([this, key] {
                PostMessage(Control(IDC_FADE_SPIN)->params.hwnd, WM_KEYDOWN, key, 1);
            });
        }
        steps.push_back(Click(IDC_SAVE_SETTINGS));
        EXPECT_EQ(Run(steps), 0);
        EXPECT_EQ(*ReadFile(iniPath), c.saved);
    }
}

// The monitors' buttons show the file's choice, none for a code no button stands for; the choice is
// written only when the user picked another one, and picking one keeps the other radio groups.
TEST_F(SettingsDialog, MonitorsShowTheFilesChoiceAndAreWrittenOnlyWhenChanged) {
    const std::string& firstPage = kFirstPageSaved;
    const struct {
        const char* what;
        std::string file;
        std::vector<int> clicks;
        std::vector<bool> shown;  // primary, each, same, before the clicks
        std::string saved;
    } cases[] = {
        {"untouched, absent", "", {}, {true, false, false}, "[Slidora]\n" + firstPage},
        {"each, absent",
         "",
         {IDC_MONITORS_EACH},
         {true, false, false},
         "[Slidora]\n" + firstPage + "Monitors=1\n"},
        {"back to the primary",
         "[Slidora]\nMonitors=2\n",
         {IDC_MONITORS_PRIMARY},
         {false, false, true},
         "[Slidora]\nMonitors=0\n" + firstPage},
        {"clicked back",
         "[Slidora]\nMonitors=1\n",
         {IDC_MONITORS_SAME, IDC_MONITORS_EACH},
         {false, true, false},
         "[Slidora]\nMonitors=1\n" + firstPage},
        {"untouched, a code of no button",
         "[Slidora]\nMonitors=7\n",
         {},
         {false, false, false},
         "[Slidora]\nMonitors=7\n" + firstPage},
        {"chosen over a code of no button",
         "[Slidora]\nMonitors=7\n",
         {IDC_MONITORS_SAME},
         {false, false, false},
         "[Slidora]\nMonitors=2\n" + firstPage},
        {"untouched, no number",
         "[Slidora]\nMonitors=all\n",
         {},
         {true, false, false},
         "[Slidora]\nMonitors=all\n" + firstPage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FillFromFile(c.file);
        std::vector<bool> shown;
        std::vector<std::function<void()>> steps = ClicksOnPhotoPage(c.clicks);
        steps.insert(steps.begin(), [&] {
            for (int id : {IDC_MONITORS_PRIMARY, IDC_MONITORS_EACH, IDC_MONITORS_SAME})
                shown.push_back(Control(id)->checked);
        });
        steps.push_back(Click(IDC_SAVE_SETTINGS));
        EXPECT_EQ(Run(steps), 0);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(*ReadFile(iniPath), c.saved);
    }
}

// Under a distribution's defaults the boxes show what is in effect, and a save writes only the
// switches the user changed: one left alone stays absent, so the system's file keeps deciding.
TEST_F(SettingsDialog, SystemDefaultsShowAndStayTheSystemsUntilChanged) {
    const std::string system = folder / "xdg";
    ASSERT_TRUE(std::filesystem::create_directories(system + "/slidora"));
    ASSERT_TRUE(WriteFile(system + "/slidora/slidora.ini", "[Slidora]\nFit=1\nWebp=1\n"));
    const std::string saved =
        "[Slidora]\nImagePath=/\nWaitSec=2\nDispMode=0\nDispTurn=0\n"
        "BGColor=000000\n";
    const struct {
        const char* what;
        std::vector<int> clicks;
        std::string saved;
    } cases[] = {
        {"untouched", {}, saved},
        {"one turned off", {IDC_WEBP}, saved + "Webp=0\n"},
        {"one turned on", {IDC_HEIF}, saved + "Heif=1\n"},
    };
    const char* old = std::getenv("XDG_CONFIG_DIRS");
    const std::string before = old ? old : "";
    setenv("XDG_CONFIG_DIRS", system.c_str(), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(iniPath);
        Fill(ReadSaverSettings(iniPath.c_str()));
        bool fitShown = false, webpShown = false;
        std::vector<std::function<void()>> steps = {[&] {
            fitShown = Control(IDC_FIT)->checked;
            webpShown = Control(IDC_WEBP)->checked;
        }};
        for (int id : c.clicks)
            steps.push_back(Click(id));
        steps.push_back(Click(IDC_SAVE_SETTINGS));
        EXPECT_EQ(Run(steps), 0);
        EXPECT_TRUE(fitShown);
        EXPECT_TRUE(webpShown);
        EXPECT_EQ(*ReadFile(iniPath), c.saved);
    }
    if (old)
        setenv("XDG_CONFIG_DIRS", before.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_DIRS");
}

// Cancelling after clicking the switches leaves the file as it was.
TEST_F(SettingsDialog, CancellingKeepsThePhotoSwitches) {
    const std::string before = "[Slidora]\nFit=1\n";
    WriteFile(iniPath, before);
    Fill(ReadSaverSettings(iniPath.c_str()));
    EXPECT_EQ(Run({Click(IDC_FIT), Click(IDC_WEBP), Escape()}), IDCANCEL);
    EXPECT_EQ(*ReadFile(iniPath), before);
}

// Every text the dialog puts on screen in one session of its uses: the caption, each control's
// text, the tabs, the folder chooser's title and the three message boxes (a colour that is not
// hex, one that is too long, a save that fails).
class SettingsDialogTexts : public SettingsDialog {
protected:
    std::vector<std::string> ShownTexts() {
        std::vector<std::string> texts;
        const auto look = [&] {
            const FakeDialogServices::Dialog* open = services->OpenDialog();
            texts.push_back(open->caption);
            for (const auto& control : open->controls) {
                texts.push_back(control->text);
                texts.insert(texts.end(), control->tabs.begin(), control->tabs.end());
            }
        };
        services->shownBoxes.clear();
        services->folderRequests.clear();
        Fill(SaverSettings{});
        dialog.bgColorText = "GG0000";
        Run({look, Click(IDC_BROWSE_FOLDER), Click(IDC_SAVE_SETTINGS), Escape()});
        dialog.bgColorText = "FFFFFFFB";
        Run({Click(IDC_SAVE_SETTINGS), Escape()});
        Fill(SaverSettings{});
        dialog.iniPath = folder.Path().c_str();  // a folder: the save fails
        Run({Click(IDC_SAVE_SETTINGS), Escape()});
        EXPECT_EQ(services->shownBoxes.size(), 3u);
        for (const auto& box : services->shownBoxes) {
            // Without the reason after the file name: that is the system's, in its own language.
            texts.push_back(box.text.substr(0, box.text.rfind(": ")));
            texts.push_back(box.caption);
        }
        for (const auto& request : services->folderRequests)
            texts.push_back(request.first);
        return texts;
    }
};

bool IsAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// In English no text is left in the Japanese it is written in: a text that the extraction misses
// (not marked for it, or outside the template's rule) or that the catalogue does not translate
// fails here.
TEST_F(SettingsDialogTexts, InEnglishEveryTextOnScreenIsTranslated) {
    const TextsInLanguage english("en");
    const std::vector<std::string> texts = ShownTexts();
    for (const std::string& text : texts)
        EXPECT_TRUE(IsAscii(text)) << text;
    EXPECT_EQ(texts.front(), "Picture Screen Saver");
}

// Without a catalogue for the language, and under the C locale whatever LANGUAGE says, every
// text is exactly the one written.
TEST_F(SettingsDialogTexts, WithoutACatalogueTheTextsStandAsWritten) {
    const std::vector<std::string> written = ShownTexts();
    ASSERT_EQ(written.front(), "画像表示 スクリーンセーバ");
    const struct {
        const char* language;
        const char* locale;
    } cases[] = {{"ja", "C.UTF-8"}, {"en", "C"}, {"en", "POSIX"}, {"", "C.UTF-8"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " over " + c.locale);
        const TextsInLanguage language(c.language, c.locale);
        const std::vector<std::string> shown = ShownTexts();
        ASSERT_EQ(shown.size(), written.size());
        for (std::size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(shown[i], written[i]) << i;
    }
}

}  // namespace
