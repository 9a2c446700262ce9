// Dialogs of the platform core on the fake display: templates, placement from dialog units, the
// modal loop and how it ends, and the controls' own behaviour.
#include "platform/dialog/dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>

#include "platform/dialog/controls.h"
#include "platform/dialog/data_exchange.h"
#include "platform/dialog/dialog_control.h"
#include "platform/dialog/dialog_template.h"
#include "platform/window/message_queue.h"
#include "support/captured_stderr.h"
#include "support/fake_dialog_services.h"
#include "support/fake_display.h"

namespace {

// Template 102 is the settings dialog that both probe classes and the layout checks use.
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

// Each case gets a fresh DialogTemplate, and any one defect fails the whole parse. For example,
// 99999999999 does not fit a size and 70000 is refused as an id. A null text with a null output is
// refused too.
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

// Template 102 is 203 by 396 dialog units with 50 items in file order. BS_TYPEMASK strips bits
// such as WS_TABSTOP, leaving only the button type. Id 4242 has no template and gives nullptr.
TEST(LoadDialogTemplate, SettingsTemplateHasItsControlsInOrder) {
    const DialogTemplate* dialog = LoadDialogTemplate(kSettingsTemplate);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->cx, 203);
    EXPECT_EQ(dialog->cy, 396);
    EXPECT_EQ(dialog->caption, "画像表示 スクリーンセーバ");
    ASSERT_EQ(dialog->items.size(), 50u);
    EXPECT_EQ(dialog->items.front().id, 1009);
    EXPECT_EQ(dialog->items.front().style & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_EQ(dialog->items[12].style & BS_TYPEMASK, BS_AUTOCHECKBOX);
    EXPECT_EQ(dialog->items[34].id, 1008);
    // The support button's text is the configured address (empty for the page that comes with
    // the program, which the dialog names as it starts), not the placeholder.
    EXPECT_EQ(dialog->items[34].text.find('@'), std::string::npos);
    EXPECT_EQ(dialog->items.back().id, 1014);
    EXPECT_EQ(dialog->items.back().className, WC_TABCONTROL);
    EXPECT_EQ(LoadDialogTemplate(4242), nullptr);
}

// A dialog on template 102 that runs a probe while it initialises, or stays open for the queued
// events when the probe leaves it open.
class ProbeDialog : public CDialog {
public:
    // Probe runs inside OnInitDialog. With endAfterProbe left true, EndDialog(IDOK) follows, so
    // DoModal returns IDOK without needing any queued event. Tests that drive the loop set it to
    // false and post their own ending message.
    ProbeDialog() : CDialog(kSettingsTemplate) {}
    std::function<void(ProbeDialog&)> probe;
    bool endAfterProbe = true;

protected:
    // The base OnInitDialog runs first, so the controls exist when the probe looks them up.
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
    // Each test gets a fresh fake display and fake dialog services. The pointers kept here are
    // what the tests set up and inspect.
    void SetUp() override {
        display = FakeDisplay::Install();
        services = FakeDialogServices::Install();
    }
    // Pending display events are dropped and messages drained, so nothing queued by one test (such
    // as a posted IDCANCEL) reaches the next. display is checked because a test can leave it null.
    void TearDown() override {
        if (display)
            display->DropEvents();
        DrainMessages();
    }
    // This is the handle of the dialog the fake services currently have open. It only exists while
    // DoModal runs, so it is called from probes and queued events.
    HWND DialogHwnd() { return services->OpenDialog()->params.hwnd; }
    FakeDisplay* display = nullptr;
    FakeDialogServices* services = nullptr;
};

// Horizontal dialog units scale by the average width over 4, and vertical ones by the character
// height over 8. With a height of 12, the 396-unit client becomes 396 × 12 / 8 = 594 pixels, and
// the 14-unit button becomes 21. The probe copies what the fake services hold while the dialog is
// open.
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
    EXPECT_EQ(clientHeight, MulDiv(396, 12, 8));
    EXPECT_EQ(count, 50u);
    EXPECT_EQ(save.left, MulDiv(95, 6, 4));
    EXPECT_EQ(save.top, MulDiv(376, 12, 8));
    EXPECT_EQ(save.right - save.left, MulDiv(50, 6, 4));
    EXPECT_EQ(save.bottom - save.top, MulDiv(14, 12, 8));
    // The up-down control sits on its buddy's right edge; the buddy gives up the room.
    const int buddyRight = MulDiv(15, 6, 4) + MulDiv(29, 6, 4);
    const int spinWidth = MulDiv(9, 6, 4);
    EXPECT_EQ(spin.right, buddyRight);
    EXPECT_EQ(spin.right - spin.left, spinWidth);
    // The buddy edit ends 2 pixels past the spin's left edge, so the two overlap by that much.
    EXPECT_EQ(edit.right, spin.left + 2);
    EXPECT_EQ(spin.top, edit.top);
    EXPECT_EQ(spin.bottom, edit.bottom);
}

// Each case keeps the dialog open and posts one message from a queued display event, after
// checking that the native dialog was already shown. OK ends with IDOK. IDCANCEL, SC_CLOSE and
// WM_CLOSE all end with IDCANCEL. Afterwards the fake services hold no dialog and the handle is no
// longer a window.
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

// Focus is read while the modal loop runs. 1009 is also the template's first item.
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

// WM_QUIT ends DoModal with IDCANCEL. The quit message with its code 3 is left in the queue, so
// the caller's own loop can still see it.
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
        // SetUp installs both fakes again for the next case and for TearDown.
        SetUp();
    }
}

// The framework's message boxes (AfxMessageBox, CWnd::MessageBox) go to the dialog services, made
// on first need; when the factory makes none, the text goes to standard error.
std::unique_ptr<DialogServices> MakeNoServices() {
    // This factory never makes services, which forces the standard-error path.
    return nullptr;
}

// The fake answers every box with 1 (IDOK) and records its text, caption and type. Once the
// services are cleared and the factory makes none, MessageBox writes the text plus a newline to
// standard error and returns IDOK even for MB_YESNO. The factory is reset and the fake
// reinstalled, so TearDown and later tests have services again.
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
    // 65536 + 7 keeps only its low 16 bits, 7. The reversed range 100 to 0 still clamps into 0 to
    // 100, so 200 gives 100. In the range -10 to -1, a position of 0 becomes -1.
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
            // The spin is attached by handle to control 1011. Its buddy 1007 shows the clamped
            // position as decimal text, and GetBuddy returns the same CWnd that GetDlgItem(1007)
            // gives.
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
// ends; an acceleration makes each step its first increment, one that cannot be is refused.
TEST_F(DialogTest, SpinArrowKeysStepAndStopAtTheEnds) {
    // A UDACCEL pair is {seconds, increment}, and only the first increment counts here. So 250
    // plus two steps of 100 gives 450, 9950 plus 100 stops at 10000, and 50 minus two steps stops
    // at 0. byNothing's increment of 0 is refused, which leaves single steps: 50 becomes 52. In
    // the reversed range 100 to 0, up moves toward 0, so 50 ends at 47 after three presses.
    const UDACCEL byHundreds[] = {{0, 100}, {2, 1000}};
    const UDACCEL byNothing[] = {{0, 0}};
    const struct {
        short lower, upper;
        int start;
        UINT key;
        int presses;
        int expected;
        std::span<const UDACCEL> accel = {};  // empty: none set
        BOOL accepted = TRUE;
    } cases[] = {
        {1, 359, 5, VK_UP, 2, 7},
        {1, 359, 358, VK_UP, 5, 359},
        {1, 359, 2, VK_DOWN, 5, 1},
        {100, 0, 50, VK_UP, 3, 47},
        {100, 0, 99, VK_DOWN, 3, 100},
        {0, 10000, 250, VK_UP, 2, 450, byHundreds},
        {0, 10000, 9950, VK_UP, 1, 10000, byHundreds},
        {0, 10000, 50, VK_DOWN, 2, 0, byHundreds},
        {0, 10000, 50, VK_UP, 2, 52, byNothing, FALSE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        ProbeDialog dialog;
        dialog.endAfterProbe = false;
        HWND spinHwnd = nullptr;
        BOOL accepted = TRUE;
        dialog.probe = [&](ProbeDialog& self) {
            CSpinButtonCtrl spin;
            spin.m_hWnd = spinHwnd = self.GetDlgItem(1011)->m_hWnd;
            spin.SetRange(c.lower, c.upper);
            spin.SetPos(c.start);
            if (!c.accel.empty())
                accepted = spin.SetAccel(static_cast<int>(c.accel.size()), c.accel.data());
        };
        // One key a step: the display's events run before each message is taken.
        std::string shown;
        // Press is a std::function so it can queue a call to itself. Each step posts one
        // WM_KEYDOWN (repeat count 1) to the spin and queues the next step, copying `left` into
        // it. At zero it reads the buddy's native text and closes the dialog. The captured
        // references stay valid because DoModal returns only after the last step.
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
        EXPECT_EQ(accepted, c.accepted);
    }
}

// InsertItem returns the index where the item lands. Index 1 on an empty control is past the end,
// so "first" goes to 0. Index 0 puts "zero" before it. Index 9 on two items appends at 2.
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
    // Each group holds exactly its two radio buttons in template order, with 1006 following 1004
    // and 1013 following 1012.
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

// The probe checks 1004 and 1012. The first queued event posts a click on 1006, and the event it
// queues runs only after that click is taken. 1006 becomes checked and 1004 cleared, while 1012,
// being in the other group, stays checked.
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

// Template 102 with handlers that note what the check box 1015 and the tab control tell.
class NotedDialog : public ProbeDialog {
public:
    // Handlers append to `noted` in the order they are called. refuseTabChange makes the changing
    // handler answer TRUE, which keeps the old tab.
    std::vector<std::string> noted;
    bool refuseTabChange = false;

protected:
    // The check is read when the click arrives, so each note shows the state after that click
    // toggled it.
    afx_msg void OnFit() {
        noted.push_back(GetDlgItem(1015)->SendMessage(BM_GETCHECK) == BST_CHECKED ? "checked"
                                                                                  : "cleared");
    }
    // The selection is read while the change is being asked about, so it is still the old tab.
    afx_msg void OnTabChanging(NMHDR* header, LRESULT* result) {
        noted.push_back("changing from " + std::to_string(SelectedTab(header)));
        *result = refuseTabChange ? TRUE : FALSE;
    }
    afx_msg void OnTabChange(NMHDR* header, LRESULT*) {
        noted.push_back("changed to " + std::to_string(SelectedTab(header)));
    }

private:
    // The selection is asked of the tab control that sent the notice, through its hwndFrom.
    static int SelectedTab(const NMHDR* header) {
        return static_cast<int>(::SendMessage(header->hwndFrom, TCM_GETCURSEL, 0, 0));
    }
    DECLARE_MESSAGE_MAP()
};

// The map routes clicks from 1015 and the changing and changed notices from tab control 1014 to
// the handlers above.
BEGIN_MESSAGE_MAP(NotedDialog, ProbeDialog)
ON_BN_CLICKED(1015, &NotedDialog::OnFit)
ON_NOTIFY(TCN_SELCHANGING, 1014, &NotedDialog::OnTabChanging)
ON_NOTIFY(TCN_SELCHANGE, 1014, &NotedDialog::OnTabChange)
END_MESSAGE_MAP()

// An auto check box turns its check over on every click, before the dialog hears of the click;
// BM_SETCHECK sets it silently. Both reach the native control.
TEST_F(DialogTest, CheckBoxClicksTurnTheCheckOver) {
    // 1015 starts cleared, so three clicks give checked, cleared, checked. 1016 is checked
    // silently in the probe, adds no note and is still checked natively at the end.
    NotedDialog dialog;
    dialog.endAfterProbe = false;
    dialog.probe = [](ProbeDialog& self) {
        self.GetDlgItem(1016)->SendMessage(BM_SETCHECK, BST_CHECKED);
    };
    bool nativeFit = false, nativeFullColor = false;
    std::function<void(int)> click = [&](int left) {
        if (left == 0) {
            nativeFit = services->OpenDialog()->ControlOf(1015)->checked;
            nativeFullColor = services->OpenDialog()->ControlOf(1016)->checked;
            PostMessage(DialogHwnd(), WM_COMMAND, IDCANCEL, 0);
            return;
        }
        PostMessage(services->OpenDialog()->ControlOf(1015)->params.hwnd, BM_CLICK, 0, 0);
        display->QueueEvent([&click, left] { click(left - 1); });
    };
    display->QueueEvent([&] { click(3); });
    dialog.DoModal();
    EXPECT_EQ(dialog.noted, (std::vector<std::string>{"checked", "cleared", "checked"}));
    EXPECT_TRUE(nativeFit);
    EXPECT_TRUE(nativeFullColor);
}

TEST_F(DialogTest, CheckExchangeLoadsAndSavesTheBox) {
    for (const int value : {BST_UNCHECKED, BST_CHECKED}) {
        SCOPED_TRACE(value);
        ProbeDialog dialog;
        int loaded = value, saved = -7, untouched = -7;
        // native starts opposite to the expected check, so the assertion cannot pass without the
        // load writing the box.
        bool native = !value;
        dialog.probe = [&](ProbeDialog& self) {
            CDataExchange load(&self, FALSE);
            DDX_Check(&load, 1015, loaded);
            native = services->OpenDialog()->ControlOf(1015)->checked;
            CDataExchange save(&self, TRUE);
            DDX_Check(&save, 1015, saved);
            DDX_Check(&save, 4242, untouched);  // no such control: the value stays
        };
        dialog.DoModal();
        EXPECT_EQ(native, value == BST_CHECKED);
        EXPECT_EQ(saved, value);
        EXPECT_EQ(untouched, -7);
    }
}

// The program's SetCurSel selects silently; the user's choice (TCM_SETCURFOCUS, as the display
// posts it) asks first, selects, then tells. Choosing the selected tab, or no tab, tells nothing.
TEST_F(DialogTest, TabSelectionAndItsNotices) {
    // A fresh tab control has no selection (-1), and the first inserted tab becomes selected. So
    // SetCurSel(1) returns 0, and SetCurSel(5) on two tabs returns -1. SetCurSel(0) puts the
    // selection back before the user's choices. None of these calls adds a note. A refused change
    // notes only the asking, and the selection stays at 0.
    const struct {
        const char* what;
        bool refuse;
        std::vector<int> chosen;
        std::vector<std::string> noted;
        int selected;
    } cases[] = {
        {"chosen", false, {1}, {"changing from 0", "changed to 1"}, 1},
        {"chosen back",
         false,
         {1, 0},
         {"changing from 0", "changed to 1", "changing from 1", "changed to 0"},
         0},
        {"the selected one", false, {0}, {}, 0},
        {"no such tab", false, {2, -1}, {}, 0},
        {"refused", true, {1}, {"changing from 0"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NotedDialog dialog;
        dialog.endAfterProbe = false;
        dialog.refuseTabChange = c.refuse;
        int silentPrevious = 0, afterSilent = 0;
        dialog.probe = [&](ProbeDialog& self) {
            CTabCtrl tab;
            tab.m_hWnd = self.GetDlgItem(1014)->m_hWnd;
            EXPECT_EQ(tab.GetCurSel(), -1);
            tab.InsertItem(0, "one");
            tab.InsertItem(1, "two");
            silentPrevious = tab.SetCurSel(1);
            afterSilent = tab.GetCurSel();
            EXPECT_EQ(tab.SetCurSel(5), -1);
            tab.SetCurSel(0);
        };
        // One choice a step: the display's events run before each message is taken.
        int nativeSelected = -1;
        std::function<void(std::size_t)> choose = [&](std::size_t at) {
            if (at == c.chosen.size()) {
                nativeSelected = services->OpenDialog()->ControlOf(1014)->selectedTab;
                PostMessage(DialogHwnd(), WM_COMMAND, IDCANCEL, 0);
                return;
            }
            // The index goes in wParam. An index of 2 or -1 names no tab and produces no notice.
            PostMessage(services->OpenDialog()->ControlOf(1014)->params.hwnd, TCM_SETCURFOCUS,
                        static_cast<WPARAM>(c.chosen[at]), 0);
            display->QueueEvent([&choose, at] { choose(at + 1); });
        };
        display->QueueEvent([&] { choose(0); });
        dialog.DoModal();
        EXPECT_EQ(silentPrevious, 0);  // the first item is selected as it is inserted
        EXPECT_EQ(afterSilent, 1);
        EXPECT_EQ(dialog.noted, c.noted);
        EXPECT_EQ(nativeSelected, c.selected);
    }
}

// An item inserted before the selected one moves the selection along with that item.
TEST_F(DialogTest, InsertingBeforeTheSelectedTabKeepsItSelected) {
    // "b" is selected as the first item. Inserting "a" before it moves "b" to index 1, and the
    // selection follows it in the core and on the native control alike.
    ProbeDialog dialog;
    int selected = -1, nativeSelected = -1;
    dialog.probe = [&](ProbeDialog& self) {
        CTabCtrl tab;
        tab.m_hWnd = self.GetDlgItem(1014)->m_hWnd;
        tab.InsertItem(0, "b");
        tab.InsertItem(0, "a");
        selected = tab.GetCurSel();
        nativeSelected = services->OpenDialog()->ControlOf(1014)->selectedTab;
    };
    dialog.DoModal();
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(nativeSelected, 1);
}

// ShowWindow on a control hides or shows its native control and answers whether it was visible.
TEST_F(DialogTest, ShowWindowHidesAndShowsAControl) {
    ProbeDialog dialog;
    std::vector<BOOL> answers;
    std::vector<bool> native, core;
    dialog.probe = [&](ProbeDialog& self) {
        CWnd* fit = self.GetDlgItem(1015);
        const auto look = [&] {
            native.push_back(services->OpenDialog()->ControlOf(1015)->visible);
            core.push_back(fit->IsWindowVisible() != FALSE);
        };
        look();
        // ShowWindow answers whether the control was visible before the call. So the first hide
        // gives TRUE, the second hide FALSE, and the show FALSE because the control was hidden.
        answers.push_back(fit->ShowWindow(SW_HIDE));
        look();
        answers.push_back(fit->ShowWindow(SW_HIDE));
        answers.push_back(fit->ShowWindow(SW_SHOW));
        look();
    };
    dialog.DoModal();
    EXPECT_EQ(answers, (std::vector<BOOL>{TRUE, FALSE, FALSE}));
    EXPECT_EQ(native, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(core, (std::vector<bool>{true, false, true}));
    EXPECT_FALSE(ShowWindow(nullptr, SW_SHOW));
}

// A dialog's controls are its children in template order; the dialog itself has no sibling.
TEST_F(DialogTest, GetWindowWalksTheControlsInTemplateOrder) {
    ProbeDialog dialog;
    std::vector<int> ids;
    // The value starts non-null, so a null result proves GetWindow reported no sibling.
    HWND dialogSibling = reinterpret_cast<HWND>(1);
    dialog.probe = [&](ProbeDialog& self) {
        for (HWND child = GetWindow(self.m_hWnd, GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT)) {
            // FromHandle gives a CWnd, and the cast reaches Id() because each child of the dialog
            // is one of its controls.
            ids.push_back(static_cast<DialogControl*>(CWnd::FromHandle(child))->Id());
        }
        dialogSibling = GetWindow(self.m_hWnd, GW_HWNDNEXT);
    };
    dialog.DoModal();
    const DialogTemplate* layout = LoadDialogTemplate(kSettingsTemplate);
    ASSERT_NE(layout, nullptr);
    std::vector<int> expected;
    for (const DialogItemTemplate& item : layout->items)
        expected.push_back(item.id);
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(dialogSibling, nullptr);
}

}  // namespace
