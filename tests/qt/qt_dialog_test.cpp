// The settings dialog on the Qt display (offscreen): its widgets, Escape and the close box, and
// the real colour and folder choosers of Qt answered by a script of steps.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <filesystem>
#include <functional>
#include <vector>

#include "qt_test_support.h"
#include "res/resource.h"
#include "settings/saver_settings.h"
#include "support/temp_folder.h"
#include "ui/program_info.h"
#include "ui/settings_dlg.h"

namespace {

// Looks among Qt's top-level widgets for a visible QDialog with the settings template's title. It
// returns null until the dialog is up, and every step below answers null with false.
QDialog* SettingsWidget() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(widget);
        if (dialog && dialog->isVisible() && dialog->windowTitle() == "画像表示 スクリーンセーバ")
            return dialog;
    }
    return nullptr;
}

// Finds a control of the shown settings dialog by its object name "control<id>", so ids from
// res/resource.h reach the Qt widgets. It returns null when the dialog is not shown or no child of
// type Widget has that name.
template <typename Widget>
Widget* ControlWidget(int id) {
    QDialog* dialog = SettingsWidget();
    return dialog ? dialog->findChild<Widget*>(QStringLiteral("control%1").arg(id)) : nullptr;
}

// The id of the control that has the keyboard focus, 0 for none.
int FocusedId() {
    // Only widgets named "control…" have ids. mid(7) drops those seven letters, so "control1005"
    // gives 1005. Any other focused widget, or none, gives 0, and so does a rest that toInt cannot
    // read.
    const QWidget* focused = QApplication::focusWidget();
    if (!focused || !focused->objectName().startsWith("control"))
        return 0;
    return focused->objectName().mid(7).toInt();
}

// Tab, or Shift+Tab backward, as the keyboard sends it to the focused control.
void PressTab(bool backward) {
    // Shift+Tab arrives as Key_Backtab with the Shift modifier. The event goes straight to the
    // focused widget, so its own focus handling moves the focus. With no focused widget nothing is
    // sent.
    QKeyEvent press(QEvent::KeyPress, backward ? Qt::Key_Backtab : Qt::Key_Tab,
                    backward ? Qt::ShiftModifier : Qt::NoModifier);
    if (QWidget* focused = QApplication::focusWidget())
        QApplication::sendEvent(focused, &press);
}

// Each test gets a fresh CSettingsDlg and temporary folder. The ini path points into that folder,
// so a save writes only there and a test can check whether anything was written.
class QtSettingsDialog : public testing::Test {
protected:
    void SetUp() override {
        // Only the image folder is taken from the defaults. The wait and the colour are set to
        // fixed texts so the tests can compare what the widgets show.
        const SaverSettings defaults;
        dialog.imagePath = defaults.imagePath;
        dialog.waitSecText = "2";
        dialog.bgColorText = "000000";
        dialog.iniPath = (folder / "slidora.ini").c_str();
    }
    // Builds a step that clicks the control with that id. While the button does not exist yet the
    // step returns false instead of clicking.
    std::function<bool()> Click(int id) {
        return [id] {
            auto* button = ControlWidget<QAbstractButton>(id);
            if (!button)
                return false;
            button->click();
            return true;
        };
    }
    TempFolder folder;
    CSettingsDlg dialog;
};

// Everything is read inside the one step while the dialog is open, then the dialog is rejected.
// The checks run after RunWithSteps has returned.
TEST_F(QtSettingsDialog, ShowsTheTemplatesWidgets) {
    QString seconds, banner, tab, unit, colorBox, face;
    Qt::Alignment bannerAlignment;
    bool centerChecked = false, saveIsDefault = false, iconOnColorButton = false;
    int children = 0;
    const INT_PTR result = RunWithSteps(
        dialog, {[&] {
            QDialog* shown = SettingsWidget();
            if (!shown)
                return false;
            // Counts only the direct children whose names start with "control", which are the
            // widgets made from template items. Inner widgets of composite controls are not
            // counted.
            children = static_cast<int>(shown
                                            ->findChildren<QWidget*>(QRegularExpression("^control"),
                                                                     Qt::FindDirectChildrenOnly)
                                            .size());
            seconds = ControlWidget<QLineEdit>(IDC_WAIT_SEC)->text();
            banner = ControlWidget<QLabel>(IDC_LIBRARY_BANNER)->text();
            bannerAlignment = ControlWidget<QLabel>(IDC_LIBRARY_BANNER)->alignment();
            tab = ControlWidget<QTabWidget>(IDC_TAB)->tabText(0);
            // The unit label and the colour group are found by their text rather than by id. Each
            // stays empty when no such widget exists, and the checks below then fail.
            for (QLabel* label : shown->findChildren<QLabel*>()) {
                if (label->text() == "秒")
                    unit = label->text();
            }
            for (QGroupBox* box : shown->findChildren<QGroupBox*>()) {
                if (box->title() == "背景色")
                    colorBox = box->title();
            }
            centerChecked = ControlWidget<QRadioButton>(IDC_DISP_CENTER)->isChecked();
            saveIsDefault = ControlWidget<QPushButton>(IDC_SAVE_SETTINGS)->isDefault();
            iconOnColorButton = !ControlWidget<QPushButton>(IDC_CHOOSE_COLOR)->icon().isNull();
            face = shown->font().family();
            shown->reject();  // Escape
            return true;
        }});
    // Rejecting the dialog, as Escape does, makes the run return IDCANCEL.
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(children, 50);
    EXPECT_EQ(seconds, "2");
    EXPECT_EQ(banner, kLibraryBanner);
    EXPECT_TRUE(bannerAlignment & Qt::AlignRight);
    EXPECT_EQ(tab, "こちらから環境設定が行えます");
    EXPECT_EQ(unit, "秒");
    EXPECT_EQ(colorBox, "背景色");
    EXPECT_TRUE(centerChecked);
    EXPECT_TRUE(saveIsDefault);
    EXPECT_TRUE(iconOnColorButton);
    EXPECT_EQ(face, "IPAPGothic");
    // A cancelled dialog must not write the ini file.
    EXPECT_FALSE(std::filesystem::exists(folder / "slidora.ini"));
}

// Tab walks the tab stops in template order and enters a radio group on its checked button (on
// the group's tab stop when none is checked), also after a click moved the check.
TEST_F(QtSettingsDialog, TabEntersARadioGroupOnItsCheckedButton) {
    // dispMode and dispTurn choose which radio button starts checked, and -1 leaves the order
    // group with none checked. Each walk has ten presses and ends back on the save button, so it
    // covers the full cycle of tab stops.
    const struct {
        const char* what;
        int dispMode, dispTurn;
        int clicked;  // a radio button clicked before the walk, or 0
        bool backward;
        std::vector<int> walk;  // the focus after each press, starting from 設定
    } cases[] = {
        {"first buttons checked",
         0,
         0,
         0,
         false,
         {IDCANCEL, IDC_IMAGE_PATH, IDC_BROWSE_FOLDER, IDC_DISP_CENTER, IDC_TURN_ASCENDING,
          IDC_BG_COLOR, IDC_CHOOSE_COLOR, IDC_WAIT_SPIN, IDC_SUPPORT_PAGE, IDC_SAVE_SETTINGS}},
        {"second placement, none of the order",
         1,
         -1,
         0,
         false,
         {IDCANCEL, IDC_IMAGE_PATH, IDC_BROWSE_FOLDER, IDC_DISP_RANDOM, IDC_TURN_RANDOM,
          IDC_BG_COLOR, IDC_CHOOSE_COLOR, IDC_WAIT_SPIN, IDC_SUPPORT_PAGE, IDC_SAVE_SETTINGS}},
        {"backward",
         0,
         1,
         0,
         true,
         {IDC_SUPPORT_PAGE, IDC_WAIT_SPIN, IDC_CHOOSE_COLOR, IDC_BG_COLOR, IDC_TURN_RANDOM,
          IDC_DISP_CENTER, IDC_BROWSE_FOLDER, IDC_IMAGE_PATH, IDCANCEL, IDC_SAVE_SETTINGS}},
        {"a click moved the check",
         1,
         1,
         IDC_TURN_ASCENDING,
         false,
         {IDCANCEL, IDC_IMAGE_PATH, IDC_BROWSE_FOLDER, IDC_DISP_RANDOM, IDC_TURN_ASCENDING,
          IDC_BG_COLOR, IDC_CHOOSE_COLOR, IDC_WAIT_SPIN, IDC_SUPPORT_PAGE, IDC_SAVE_SETTINGS}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialog.dispMode = c.dispMode;
        dialog.dispTurn = c.dispTurn;
        std::vector<int> walk;
        std::vector<std::function<bool()>> steps;
        if (c.clicked) {
            steps.push_back(Click(c.clicked));
            // The click is handled by the core, so the check can arrive later than the click.
            // Focus is moved to the save button only once the button shows its check, so every
            // walk starts from the same place.
            steps.push_back([&] {  // the click is the core's: wait until it checked the button
                auto* radio = ControlWidget<QRadioButton>(c.clicked);
                if (!radio || !radio->isChecked())
                    return false;
                ControlWidget<QWidget>(IDC_SAVE_SETTINGS)->setFocus(Qt::OtherFocusReason);
                return true;
            });
        }
        // Every walk starts once the save button has the focus. This holds whether the dialog gave
        // it the focus on opening or the step above did.
        steps.push_back([&] { return FocusedId() == IDC_SAVE_SETTINGS; });
        // One step per press, each adding exactly one entry to walk. The captured references stay
        // valid because RunWithSteps returns within this loop iteration.
        for (std::size_t i = 0; i < c.walk.size(); ++i) {
            steps.push_back([&] {
                PressTab(c.backward);
                walk.push_back(FocusedId());
                return true;
            });
        }
        steps.push_back([] {
            SettingsWidget()->reject();
            return true;
        });
        RunWithSteps(dialog, steps);
        EXPECT_EQ(walk, c.walk);
    }
}

// Choosing the 写真 tab shows its check boxes in place of the first page; the tab key walks them;
// a click checks a box through the core; Ctrl+Tab goes back; 設定 saves the changed switch alone.
TEST_F(QtSettingsDialog, PhotoTabShowsItsSwitchesAndSavesTheChangedOne) {
    // pageShown(true) holds while the photo page is up, with IDC_FIT visible and the folder edit
    // hidden. pageShown(false) holds for the reverse. Both need both widgets to exist.
    const auto pageShown = [](bool photos) {
        auto* fit = ControlWidget<QCheckBox>(IDC_FIT);
        auto* folderBox = ControlWidget<QLineEdit>(IDC_IMAGE_PATH);
        return fit && folderBox && fit->isVisible() == photos && folderBox->isVisible() != photos;
    };
    std::vector<int> walk;
    QString tabText;
    std::vector<std::function<bool()>> steps = {
        [&] {
            auto* tabs = ControlWidget<QTabWidget>(IDC_TAB);
            if (!tabs || tabs->count() != 2)
                return false;
            tabText = tabs->tabText(1);
            // The tab is switched through the tab bar, the same path a click on the tab takes.
            tabs->tabBar()->setCurrentIndex(1);  // as a click on the tab does
            return true;
        },
        [&] {
            if (!pageShown(true))
                return false;
            ControlWidget<QWidget>(IDC_SAVE_SETTINGS)->setFocus(Qt::OtherFocusReason);
            // Sixteen presses from the save button walk every tab stop of the photo page once and
            // come back to the save button.
            for (int i = 0; i < 16; ++i) {
                PressTab(false);
                walk.push_back(FocusedId());
            }
            return true;
        },
        Click(IDC_WEBP),
        [&] {
            auto* webp = ControlWidget<QCheckBox>(IDC_WEBP);
            if (!webp || !webp->isChecked())
                return false;
            // Ctrl+Tab is triggered by emitting activated on the shortcut that holds that key
            // sequence, not by sending a key event.
            for (QShortcut* shortcut : SettingsWidget()->findChildren<QShortcut*>()) {
                if (shortcut->keys().contains(QKeySequence(Qt::CTRL | Qt::Key_Tab)))
                    emit shortcut->activated();
            }
            return true;
        },
        [&] { return pageShown(false); },
        Click(IDC_SAVE_SETTINGS),
    };
    // The run ends with the save button's click, and its result is expected to be 0.
    EXPECT_EQ(RunWithSteps(dialog, steps), 0);
    EXPECT_EQ(tabText, "写真");
    EXPECT_EQ(walk, (std::vector<int>{IDCANCEL, IDC_FIT, IDC_FULL_COLOR, IDC_ROTATE, IDC_INFO,
                                      IDC_SUB_FOLDERS, IDC_GIF, IDC_WEBP, IDC_HEIF, IDC_PAN,
                                      IDC_FADE_SPIN, IDC_CAPTION, IDC_RESUME, IDC_MONITORS_PRIMARY,
                                      IDC_SUPPORT_PAGE, IDC_SAVE_SETTINGS}));
    // The saved file must show webp on, from the click. fit must stay off, since it was never
    // touched.
    const SaverSettings saved = ReadSaverSettings((folder / "slidora.ini").c_str());
    EXPECT_TRUE(saved.webp);
    EXPECT_FALSE(saved.fit);
}

// Every control that the tab key reaches looks different while it has the focus.
TEST_F(QtSettingsDialog, FocusedControlShowsTheFocus) {
    struct Look {
        int id;
        QImage focused, unfocused;
    };
    std::vector<Look> looks;
    QWidget* previous = nullptr;
    // Each step grabs the focused widget, then stores the previous widget's image now that it has
    // lost the focus. After that it presses Tab. Eleven steps give eleven looks for a ten-stop
    // cycle.
    auto step = [&] {
        QWidget* focused = QApplication::focusWidget();
        if (!focused)
            return false;
        if (previous)
            looks.back().unfocused = previous->grab().toImage();
        looks.push_back({FocusedId(), focused->grab().toImage(), {}});
        previous = focused;
        PressTab(false);
        return true;
    };
    std::vector<std::function<bool()>> steps(11, step);
    steps.push_back([] {
        SettingsWidget()->reject();
        return true;
    });
    RunWithSteps(dialog, steps);
    ASSERT_EQ(looks.size(), 11u);
    // The eleventh look is the first control again. It never lost the focus afterwards, so its
    // unfocused image is empty and it is dropped.
    looks.pop_back();  // the walk came back to 設定, whose look without the focus is taken
    for (const Look& look : looks) {
        SCOPED_TRACE(look.id);
        EXPECT_NE(look.focused, look.unfocused);
    }
}

// An '&' in the support address shows as itself on the button; it gives the button no shortcut.
TEST_F(QtSettingsDialog, SupportButtonShowsAnAmpersandOfTheAddress) {
    // The '&' must not become a mnemonic. The button has to show it doubled, which Qt draws as one
    // '&', and have no shortcut.
    dialog.supportPageUrl = "https://example.org/?a=1&b=2";
    QString text;
    QKeySequence shortcut;
    RunWithSteps(dialog, {[&] {
                     auto* button = ControlWidget<QPushButton>(IDC_SUPPORT_PAGE);
                     if (!button)
                         return false;
                     text = button->text();
                     shortcut = button->shortcut();
                     SettingsWidget()->reject();
                     return true;
                 }});
    EXPECT_EQ(text, "https://example.org/?a=1&&b=2");
    EXPECT_TRUE(shortcut.isEmpty());
}

// An address longer than the button is cut in its middle, both ends showing; the tooltip holds it
// whole.
TEST_F(QtSettingsDialog, SupportButtonCutsALongAddressInTheMiddle) {
    // The address is far wider than the button. Its shown text must keep both ends around an
    // ellipsis character (U+2026) and be shorter than the address, while the tooltip holds it
    // whole.
    const QString address =
        "file:///usr/local/share/doc/slidora/a/very/long/folder/of/the/support/page/index.html";
    dialog.supportPageUrl = address.toUtf8().constData();
    QString text, tip;
    RunWithSteps(dialog, {[&] {
                     auto* button = ControlWidget<QPushButton>(IDC_SUPPORT_PAGE);
                     if (!button)
                         return false;
                     text = button->text();
                     tip = button->toolTip();
                     SettingsWidget()->reject();
                     return true;
                 }});
    EXPECT_TRUE(text.startsWith("file:///")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("index.html")) << text.toStdString();
    EXPECT_TRUE(text.contains(QChar(0x2026))) << text.toStdString();
    EXPECT_LT(text.size(), address.size());
    EXPECT_EQ(tip, address);
}

// Qt's offscreen platform starts no browser, as a system without one: a message box gives the
// address instead, and the dialog stays open.
TEST_F(QtSettingsDialog, SupportButtonWithoutABrowserShowsTheAddress) {
    // With the offscreen platform the browser cannot start. The message box then becomes the
    // active modal widget; the step reads its text and selectability and accepts it.
    dialog.supportPageUrl = "https://example.org/support/";
    QString shownText;
    bool selectable = false, dialogStayed = false;
    const INT_PTR result = RunWithSteps(
        dialog, {Click(IDC_SUPPORT_PAGE),
                 [&] {
                     auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                     if (!box)
                         return false;
                     shownText = box->text();
                     selectable = box->textInteractionFlags() & Qt::TextSelectableByMouse;
                     box->accept();
                     return true;
                 },
                 [&] {
                     // This step waits until the message box is gone before it checks that the
                     // settings dialog is still shown.
                     if (QApplication::activeModalWidget())
                         return false;
                     dialogStayed = SettingsWidget() != nullptr;
                     SettingsWidget()->reject();
                     return true;
                 }});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(shownText.endsWith("\n\nhttps://example.org/support/")) << shownText.toStdString();
    EXPECT_TRUE(selectable);  // the address can be copied
    EXPECT_TRUE(dialogStayed);
}

// close() returns false when the close event is refused. The step succeeds only then, and the run
// must still end with IDCANCEL.
TEST_F(QtSettingsDialog, CloseBoxCancels) {
    const INT_PTR result =
        RunWithSteps(dialog, {[] {
                         QDialog* shown = SettingsWidget();
                         return shown && shown->close() == false;  // the core decides, and cancels
                     }});
    EXPECT_EQ(result, IDCANCEL);
}

// The edit spells the colour blue, then green, then red. Red (255,0,0) gives "0000FF", and
// (0x12,0x34,0x56) gives "563412". Each case opens the dialog afresh, and the last step waits
// until the edit leaves its starting "000000".
TEST_F(QtSettingsDialog, ColorChooserGivesBlueGreenRedDigits) {
    const struct {
        QColor chosen;
        const char* shown;
    } cases[] = {{Qt::red, "0000FF"}, {Qt::blue, "FF0000"}, {QColor(0x12, 0x34, 0x56), "563412"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        QString shown;
        RunWithSteps(dialog, {Click(IDC_CHOOSE_COLOR),
                              [&] {
                                  auto* chooser = qobject_cast<QColorDialog*>(
                                      QApplication::activeModalWidget());
                                  if (!chooser)
                                      return false;
                                  chooser->setCurrentColor(c.chosen);
                                  chooser->accept();
                                  return true;
                              },
                              [&] {
                                  shown = ControlWidget<QLineEdit>(IDC_BG_COLOR)->text();
                                  if (shown == "000000")
                                      return false;
                                  SettingsWidget()->reject();
                                  return true;
                              }});
        EXPECT_EQ(shown, c.shown);
    }
}

// The colour button's face is painted in the colour the box spells blue first, and follows a
// choice in the chooser.
TEST_F(QtSettingsDialog, ColorButtonFaceShowsTheColor) {
    // "0000FF" read blue first is pure red, so the face must open red.
    dialog.bgColorText = "0000FF";
    const auto faceCentre = [] {
        auto* button = ControlWidget<QPushButton>(IDC_CHOOSE_COLOR);
        const QImage face = button->grab().toImage();
        // The colour is sampled at the centre pixel of the button's grabbed image, away from its
        // frame.
        return face.pixelColor(face.rect().center());
    };
    QColor opened, chosen;
    RunWithSteps(dialog, {[&] {
                              if (!ControlWidget<QPushButton>(IDC_CHOOSE_COLOR))
                                  return false;
                              opened = faceCentre();
                              return true;
                          },
                          Click(IDC_CHOOSE_COLOR),
                          [&] {
                              auto* chooser =
                                  qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
                              if (!chooser)
                                  return false;
                              chooser->setCurrentColor(QColor(0x12, 0x34, 0x56));
                              chooser->accept();
                              return true;
                          },
                          [&] {
                              // The face is sampled only after the edit shows the chosen colour,
                              // so the button has had the change to follow.
                              if (ControlWidget<QLineEdit>(IDC_BG_COLOR)->text() != "563412")
                                  return false;
                              chosen = faceCentre();
                              SettingsWidget()->reject();
                              return true;
                          }});
    EXPECT_EQ(opened, QColor(Qt::red));
    EXPECT_EQ(chosen, QColor(0x12, 0x34, 0x56));
}

// The image path starts with a trailing slash, yet the chooser must open on the folder itself. The
// chosen folder must come back with a slash appended.
TEST_F(QtSettingsDialog, FolderChooserOpensOnTheFolderAndAppendsASlash) {
    const std::string start = folder / "start";
    const std::string chosen = folder / "写真";
    std::filesystem::create_directory(start);
    std::filesystem::create_directory(chosen);
    dialog.imagePath = (start + "/").c_str();
    QString openedOn, shown;
    RunWithSteps(dialog, {Click(IDC_BROWSE_FOLDER),
                          [&] {
                              auto* chooser =
                                  qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                              if (!chooser)
                                  return false;
                              openedOn = chooser->directory().absolutePath();
                              chooser->setDirectory(QString::fromStdString(folder.Path()));
                              chooser->selectFile(QString::fromStdString(chosen));
                              // accept is called through the meta-object, the same way a queued
                              // slot call reaches it.
                              QMetaObject::invokeMethod(chooser, "accept");
                              return true;
                          },
                          [&] {
                              shown = ControlWidget<QLineEdit>(IDC_IMAGE_PATH)->text();
                              // This step waits until the edit no longer shows the starting path
                              // before it records the chosen one and closes the dialog.
                              if (shown.toStdString() == start + "/")
                                  return false;
                              SettingsWidget()->reject();
                              return true;
                          }});
    EXPECT_EQ(openedOn.toStdString(), start);
    EXPECT_EQ(shown.toStdString(), chosen + "/");
}

}  // namespace
