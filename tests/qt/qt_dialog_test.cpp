// The settings dialog on the Qt display (offscreen): its widgets, Escape and the close box, and
// the real colour and folder choosers of Qt answered by a script of steps.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <vector>

#include "platform/window/display.h"
#include "res/resource.h"
#include "settings/saver_settings.h"
#include "support/temp_folder.h"
#include "ui/program_info.h"
#include "ui/settings_dlg.h"

namespace {

QDialog* SettingsWidget() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(widget);
        if (dialog && dialog->isVisible() && dialog->windowTitle() == "画像表示 スクリーンセーバ")
            return dialog;
    }
    return nullptr;
}

template <typename Widget>
Widget* ControlWidget(int id) {
    QDialog* dialog = SettingsWidget();
    return dialog ? dialog->findChild<Widget*>(QStringLiteral("control%1").arg(id)) : nullptr;
}

// Runs the dialog while a timer plays the steps; a step returns false to be tried again at the
// next tick. A script that stalls is ended by cancelling whatever is open.
INT_PTR RunWithSteps(CDialog& dialog, std::vector<std::function<bool()>> steps) {
    if (!AfxGetDisplay())  // the application, which the timer needs, comes with the display
        return -2;
    QTimer timer;
    std::size_t next = 0;
    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (++ticks > 500) {
            ADD_FAILURE() << "step " << next << " never completed";
            if (QWidget* modal = QApplication::activeModalWidget())
                qobject_cast<QDialog*>(modal)->reject();
            if (QDialog* settings = SettingsWidget())
                settings->reject();
            return;
        }
        if (next < steps.size() && steps[next]())
            ++next;
    });
    timer.start(10);
    return dialog.DoModal();
}

class QtSettingsDialog : public testing::Test {
protected:
    void SetUp() override {
        const SaverSettings defaults;
        dialog.imagePath = defaults.imagePath;
        dialog.waitSecText = "2";
        dialog.bgColorText = "000000";
        dialog.iniPath = (folder / "slidora.ini").c_str();
    }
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
            children = static_cast<int>(shown
                                            ->findChildren<QWidget*>(QRegularExpression("^control"),
                                                                     Qt::FindDirectChildrenOnly)
                                            .size());
            seconds = ControlWidget<QLineEdit>(IDC_WAIT_SEC)->text();
            banner = ControlWidget<QLabel>(IDC_LIBRARY_BANNER)->text();
            bannerAlignment = ControlWidget<QLabel>(IDC_LIBRARY_BANNER)->alignment();
            tab = ControlWidget<QTabWidget>(IDC_TAB)->tabText(0);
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
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(children, 28);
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
    EXPECT_FALSE(std::filesystem::exists(folder / "slidora.ini"));
}

TEST_F(QtSettingsDialog, CloseBoxCancels) {
    const INT_PTR result =
        RunWithSteps(dialog, {[] {
                         QDialog* shown = SettingsWidget();
                         return shown && shown->close() == false;  // the core decides, and cancels
                     }});
    EXPECT_EQ(result, IDCANCEL);
}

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
                              QMetaObject::invokeMethod(chooser, "accept");
                              return true;
                          },
                          [&] {
                              shown = ControlWidget<QLineEdit>(IDC_IMAGE_PATH)->text();
                              if (shown.toStdString() == start + "/")
                                  return false;
                              SettingsWidget()->reject();
                              return true;
                          }});
    EXPECT_EQ(openedOn.toStdString(), start);
    EXPECT_EQ(shown.toStdString(), chosen + "/");
}

}  // namespace
