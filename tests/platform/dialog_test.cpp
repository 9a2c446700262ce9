// Dialogs of the platform core on the fake display: templates, placement from dialog units, the
// modal loop and how it ends, and the controls' own behaviour.
#include "platform/dialog/dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/dialog/controls.h"
#include "platform/dialog/dialog_control.h"
#include "platform/dialog/dialog_template.h"
#include "platform/window/message_queue.h"
#include "support/captured_stderr.h"
#include "support/fake_dialog_services.h"
#include "support/fake_display.h"

namespace {

constexpr UINT kSettingsTemplate = 102;

TEST(ParseDialogTemplate, ReadsStatementsQuotedTextsAndStyles) {
    DialogTemplate dialog;
    ASSERT_TRUE(
        ParseDialogTemplate("# a comment\r\n"
                            "size 100 50\r\n"
                            "style WS_POPUP WS_CAPTION\n"
                            "caption \"say \\\"hi\\\" \\\\ there\"\n"
                            "font 9 \"ＭＳ Ｐゴシック\"\n"
                            "\n"
                            "control 7 BUTTON \"OK\" 1 2 30 14 BS_DEFPUSHBUTTON WS_TABSTOP\n"
                            "control - STATIC \"\" 0 0 0 0\n",
                            &dialog));
    EXPECT_EQ(dialog.cx, 100);
    EXPECT_EQ(dialog.cy, 50);
    EXPECT_EQ(dialog.style, WS_POPUP | WS_CAPTION);
    EXPECT_EQ(dialog.caption, "say \"hi\" \\ there");
    EXPECT_EQ(dialog.pointSize, 9);
    EXPECT_EQ(dialog.faceName, "ＭＳ Ｐゴシック");
    ASSERT_EQ(dialog.items.size(), 2u);
    EXPECT_EQ(dialog.items[0].id, 7);
    EXPECT_EQ(dialog.items[0].className, "BUTTON");
    EXPECT_EQ(dialog.items[0].style, BS_DEFPUSHBUTTON | WS_TABSTOP);
    EXPECT_EQ(dialog.items[0].x, 1);
    EXPECT_EQ(dialog.items[0].cy, 14);
    EXPECT_EQ(dialog.items[1].id, IDC_STATIC);
}

TEST(ParseDialogTemplate, RefusesDefects) {
    const char* defects[] = {
        "",                                                  // no size
        "caption \"x\"\n",                                   // no size
        "size 10\n",                                         // a number missing
        "size -1 10\n",                                      // negative
        "size 10 10x\n",                                     // not a number
        "size 10 99999999999\n",                             // out of range
        "size 10 10\nframe 1\n",                             // unknown statement
        "size 10 10\nstyle WS_BOGUS\n",                      // unknown style
        "size 10 10\ncaption \"open\n",                      // quote not closed
        "size 10 10\nfont 0 \"x\"\n",                        // no point size
        "size 10 10\ncontrol 1 BUTTON \"x\" 1 2 3\n",        // too few fields
        "size 10 10\ncontrol 70000 BUTTON \"x\" 1 2 3 4\n",  // id out of range
        "size 10 10\ncontrol 1 BUTTON \"x\" 1 2 -3 4\n",     // negative size
    };
    for (const char* text : defects) {
        SCOPED_TRACE(text);
        DialogTemplate dialog;
        EXPECT_FALSE(ParseDialogTemplate(text, &dialog));
    }
    EXPECT_FALSE(ParseDialogTemplate(nullptr, nullptr));
}

TEST(LoadDialogTemplate, SettingsTemplateHasItsControlsInOrder) {
    const DialogTemplate* dialog = LoadDialogTemplate(kSettingsTemplate);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->cx, 203);
    EXPECT_EQ(dialog->cy, 267);
    EXPECT_EQ(dialog->caption, "画像表示 スクリーンセーバ");
    ASSERT_EQ(dialog->items.size(), 28u);
    EXPECT_EQ(dialog->items.front().id, 1009);
    EXPECT_EQ(dialog->items.front().style & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_EQ(dialog->items[12].id, 1008);
    // The support button's text is the configured address (empty for the page that comes with
    // the program, which the dialog names as it starts), not the placeholder.
    EXPECT_EQ(dialog->items[12].text.find('@'), std::string::npos);
    EXPECT_EQ(dialog->items.back().id, 1014);
    EXPECT_EQ(dialog->items.back().className, WC_TABCONTROL);
    EXPECT_EQ(LoadDialogTemplate(4242), nullptr);
}

// A dialog on template 102 that runs a probe while it initialises, or stays open for the queued
// events when the probe leaves it open.
class ProbeDialog : public CDialog {
public:
    ProbeDialog() : CDialog(kSettingsTemplate) {}
    std::function<void(ProbeDialog&)> probe;
    bool endAfterProbe = true;

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        if (probe)
            probe(*this);
        if (endAfterProbe)
            EndDialog(IDOK);
        return TRUE;
    }
};

class DialogTest : public testing::Test {
protected:
    void SetUp() override {
        display = FakeDisplay::Install();
        services = FakeDialogServices::Install();
    }
    void TearDown() override {
        if (display)
            display->DropEvents();
        DrainMessages();
    }
    HWND DialogHwnd() { return services->OpenDialog()->params.hwnd; }
    FakeDisplay* display = nullptr;
    FakeDialogServices* services = nullptr;
};

TEST_F(DialogTest, PlacesControlsFromDialogUnitsWithTheFontsMetrics) {
    services->averageWidth = 6;
    services->charHeight = 12;
    display->dpi = 120;
    ProbeDialog dialog;
    RECT save{}, edit{}, spin{};
    int clientWidth = 0, clientHeight = 0;
    std::size_t count = 0;
    dialog.probe = [&](ProbeDialog&) {
        FakeDialogServices::Dialog* shown = services->OpenDialog();
        clientWidth = shown->params.clientWidth;
        clientHeight = shown->params.clientHeight;
        count = shown->controls.size();
        save = shown->ControlOf(1009)->params.rect;
        edit = shown->ControlOf(1007)->params.rect;
        spin = shown->ControlOf(1011)->params.rect;
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(std::string(services->dialogFont.lfFaceName), "IPAPGothic");
    EXPECT_EQ(services->dialogFont.lfHeight, -15);  // 9 points at 120 dots per inch
    EXPECT_EQ(clientWidth, MulDiv(203, 6, 4));
    EXPECT_EQ(clientHeight, MulDiv(267, 12, 8));
    EXPECT_EQ(count, 28u);
    EXPECT_EQ(save.left, MulDiv(95, 6, 4));
    EXPECT_EQ(save.top, MulDiv(247, 12, 8));
    EXPECT_EQ(save.right - save.left, MulDiv(50, 6, 4));
    EXPECT_EQ(save.bottom - save.top, MulDiv(14, 12, 8));
    // The up-down control sits on its buddy's right edge; the buddy gives up the room.
    const int buddyRight = MulDiv(15, 6, 4) + MulDiv(29, 6, 4);
    const int spinWidth = MulDiv(9, 6, 4);
    EXPECT_EQ(spin.right, buddyRight);
    EXPECT_EQ(spin.right - spin.left, spinWidth);
    EXPECT_EQ(edit.right, spin.left + 2);
    EXPECT_EQ(spin.top, edit.top);
    EXPECT_EQ(spin.bottom, edit.bottom);
}

TEST_F(DialogTest, EndsByCommandEscapeAndTheCloseBox) {
    const struct {
        const char* what;
        UINT message;
        WPARAM wParam;
        INT_PTR result;
    } cases[] = {
        {"OK", WM_COMMAND, IDOK, IDOK},
        {"Escape", WM_COMMAND, IDCANCEL, IDCANCEL},
        {"close box", WM_SYSCOMMAND, SC_CLOSE, IDCANCEL},
        {"WM_CLOSE", WM_CLOSE, 0, IDCANCEL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProbeDialog dialog;
        dialog.endAfterProbe = false;
        bool shown = false;
        display->QueueEvent([&] {
            shown = services->OpenDialog()->shown;
            PostMessage(DialogHwnd(), c.message, c.wParam, 0);
        });
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_TRUE(shown);
        EXPECT_TRUE(services->dialogs.empty());
        EXPECT_FALSE(IsWindow(dialog.m_hWnd));
    }
}

TEST_F(DialogTest, FocusesTheFirstTabStop) {
    ProbeDialog dialog;
    dialog.endAfterProbe = false;
    int focused = 0;
    display->QueueEvent([&] {
        focused = services->OpenDialog()->focus ? services->OpenDialog()->focus->params.id : 0;
        PostMessage(DialogHwnd(), WM_COMMAND, IDCANCEL, 0);
    });
    dialog.DoModal();
    EXPECT_EQ(focused, 1009);
}

TEST_F(DialogTest, QuitMessageEndsTheLoopAndStaysForTheCaller) {
    ProbeDialog dialog;
    dialog.endAfterProbe = false;
    display->QueueEvent([] { PostQuitMessage(3); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(DialogTest, WithoutADisplayOrDialogServicesNothingIsShown) {
    const struct {
        const char* name;
        bool display, services;
    } cases[] = {{"no display", false, true}, {"no dialog services", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.display) {
            AfxSetDisplay(nullptr);
            display = nullptr;  // gone with the display it was
        }
        if (!c.services)
            AfxSetDialogServices(nullptr);
        ProbeDialog dialog;
        bool initialised = false;
        dialog.probe = [&](ProbeDialog&) { initialised = true; };
        EXPECT_EQ(dialog.DoModal(), -1);
        EXPECT_FALSE(initialised);
        SetUp();
    }
}

// The framework's message boxes (AfxMessageBox, CWnd::MessageBox) go to the dialog services, made
// on first need; when the factory makes none, the text goes to standard error.
std::unique_ptr<DialogServices> MakeNoServices() {
    return nullptr;
}

TEST_F(DialogTest, MessageBoxesGoToTheDialogServicesOrStandardError) {
    CWnd window;
    EXPECT_EQ(AfxMessageBox("plain", MB_OKCANCEL), 1);
    EXPECT_EQ(window.MessageBox("owned", "caption", MB_ICONERROR), 1);
    ASSERT_EQ(services->shownBoxes.size(), 2u);
    EXPECT_EQ(services->shownBoxes[0].text, "plain");
    EXPECT_EQ(services->shownBoxes[0].caption, "");  // the program's name
    EXPECT_EQ(services->shownBoxes[0].type, MB_OKCANCEL);
    EXPECT_EQ(services->shownBoxes[1].text, "owned");
    EXPECT_EQ(services->shownBoxes[1].caption, "caption");
    EXPECT_EQ(services->shownBoxes[1].type, MB_ICONERROR);

    AfxSetDialogServices(nullptr);
    AfxSetDialogServicesFactory(&MakeNoServices);
    CapturedStderr captured;
    EXPECT_EQ(window.MessageBox("to standard error", "caption", MB_YESNO), IDOK);
    EXPECT_EQ(captured.Take(), "to standard error\n");
    AfxSetDialogServicesFactory(nullptr);
    services = FakeDialogServices::Install();
}

// SetPos takes the low 16 bits as a signed position and moves it into the range.
TEST_F(DialogTest, SpinPositionIsClampedAndWrittenIntoTheBuddy) {
    const struct {
        short lower, upper;
        int pos;
        int expected;
    } cases[] = {
        {1, 359, 5, 5},      {1, 359, 0, 1},         {1, 359, -5, 1},    {1, 359, 360, 359},
        {1, 359, 1000, 359}, {1, 359, 65536 + 7, 7}, {1, 359, 40000, 1},  // 40000 reads as -25536
        {100, 0, 50, 50},    {100, 0, 200, 100},     {-10, -1, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pos);
        ProbeDialog dialog;
        int pos = 0;
        CString buddy;
        int lower = 0, upper = 0;
        dialog.probe = [&](ProbeDialog& self) {
            CSpinButtonCtrl spin;
            spin.m_hWnd = self.GetDlgItem(1011)->m_hWnd;
            spin.SetRange(c.lower, c.upper);
            spin.SetPos(c.pos);
            spin.GetRange(lower, upper);
            pos = spin.GetPos();
            buddy = self.GetDlgItemText(1007);
            EXPECT_EQ(spin.GetBuddy(), self.GetDlgItem(1007));
        };
        dialog.DoModal();
        EXPECT_EQ(lower, c.lower);
        EXPECT_EQ(upper, c.upper);
        EXPECT_EQ(pos, c.expected);
        EXPECT_EQ(buddy, std::to_string(c.expected).c_str());
    }
}

// The arrows step toward the range's upper end (downward for a reversed range) and stop at its
// ends.
TEST_F(DialogTest, SpinArrowKeysStepAndStopAtTheEnds) {
    const struct {
        short lower, upper;
        int start;
        UINT key;
        int presses;
        int expected;
    } cases[] = {
        {1, 359, 5, VK_UP, 2, 7},   {1, 359, 358, VK_UP, 5, 359},  {1, 359, 2, VK_DOWN, 5, 1},
        {100, 0, 50, VK_UP, 3, 47}, {100, 0, 99, VK_DOWN, 3, 100},
    };
    for (const auto& c : cases) {
        ProbeDialog dialog;
        dialog.endAfterProbe = false;
        HWND spinHwnd = nullptr;
        dialog.probe = [&](ProbeDialog& self) {
            CSpinButtonCtrl spin;
            spin.m_hWnd = spinHwnd = self.GetDlgItem(1011)->m_hWnd;
            spin.SetRange(c.lower, c.upper);
            spin.SetPos(c.start);
        };
        // One key a step: the display's events run before each message is taken.
        std::string shown;
        std::function<void(int)> press = [&](int left) {
            if (left == 0) {
                shown = services->OpenDialog()->ControlOf(1007)->text;
                PostMessage(DialogHwnd(), WM_COMMAND, IDCANCEL, 0);
                return;
            }
            PostMessage(spinHwnd, WM_KEYDOWN, c.key, 1);
            display->QueueEvent([&press, left] { press(left - 1); });
        };
        display->QueueEvent([&] { press(c.presses); });
        dialog.DoModal();
        EXPECT_EQ(shown, std::to_string(c.expected));
    }
}

TEST_F(DialogTest, TabItemsInsertAtTheirIndexOrAppend) {
    ProbeDialog dialog;
    std::vector<std::string> tabs;
    std::vector<LONG> indices;
    dialog.probe = [&](ProbeDialog& self) {
        CTabCtrl tab;
        tab.m_hWnd = self.GetDlgItem(1014)->m_hWnd;
        indices.push_back(tab.InsertItem(1, "first"));  // past the end: appended
        indices.push_back(tab.InsertItem(0, "zero"));
        indices.push_back(tab.InsertItem(9, "last"));
        tabs = services->OpenDialog()->ControlOf(1014)->tabs;
        EXPECT_EQ(tab.GetItemCount(), 3);
    };
    dialog.DoModal();
    EXPECT_EQ(indices, (std::vector<LONG>{0, 0, 2}));
    EXPECT_EQ(tabs, (std::vector<std::string>{"zero", "first", "last"}));
}

// A group runs from a WS_GROUP control to the next one: the label after the second pair of radio
// buttons ends that group.
TEST_F(DialogTest, RadioGroupsFollowTheTemplate) {
    ProbeDialog dialog;
    std::vector<HWND> first, second, expectedFirst, expectedSecond;
    dialog.probe = [&](ProbeDialog& self) {
        for (auto* control : self.RadioGroupOf(1004))
            first.push_back(control->m_hWnd);
        for (auto* control : self.RadioGroupOf(1012))
            second.push_back(control->m_hWnd);
        expectedFirst = {self.GetDlgItem(1004)->m_hWnd, self.GetDlgItem(1006)->m_hWnd};
        expectedSecond = {self.GetDlgItem(1012)->m_hWnd, self.GetDlgItem(1013)->m_hWnd};
    };
    dialog.DoModal();
    EXPECT_EQ(first, expectedFirst);
    EXPECT_EQ(second, expectedSecond);
}

TEST_F(DialogTest, ClickingARadioButtonChecksItAloneInItsGroup) {
    ProbeDialog dialog;
    dialog.endAfterProbe = false;
    dialog.probe = [](ProbeDialog& self) {
        self.CheckRadioButton(1004, 1006, 1004);
        self.CheckRadioButton(1012, 1013, 1012);
    };
    bool center = true, random = false, ascending = false;
    display->QueueEvent([&] {
        PostMessage(services->OpenDialog()->ControlOf(1006)->params.hwnd, BM_CLICK, 0, 0);
        display->QueueEvent([&] {
            center = services->OpenDialog()->ControlOf(1004)->checked;
            random = services->OpenDialog()->ControlOf(1006)->checked;
            ascending = services->OpenDialog()->ControlOf(1012)->checked;
            PostMessage(DialogHwnd(), WM_COMMAND, IDCANCEL, 0);
        });
    });
    dialog.DoModal();
    EXPECT_FALSE(center);
    EXPECT_TRUE(random);
    EXPECT_TRUE(ascending);
}

}  // namespace
