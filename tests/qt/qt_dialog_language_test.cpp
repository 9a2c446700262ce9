// The dialogs in the user's language, run as a Japanese user runs them (the test's locale is
// ja_JP.UTF-8, as Qt reads it at start): every text of every dialog template fits its control
// whole, in Japanese as written and in every catalogue of po/; Qt's own dialogs speak Japanese.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "platform/dialog/dialog.h"
#include "platform/dialog/dialog_styles.h"
#include "platform/dialog/dialog_template.h"
#include "qt_test_support.h"
#include "support/skip.h"
#include "support/texts_in_language.h"

namespace {

constexpr char kJapaneseLocale[] = "ja_JP.UTF-8";

// Qt takes the user's locale once, when the display's application starts (before the first
// test): the test program is a Japanese user's from its start.
[[maybe_unused]] const bool kStartsInJapanese = [] {
    setenv("LANG", kJapaneseLocale, 1);
    setenv("LC_ALL", kJapaneseLocale, 1);
    unsetenv("LANGUAGE");
    return true;
}();

bool LocaleExists(const char* name) {
    const locale_t locale = newlocale(LC_ALL_MASK, name, nullptr);
    if (!locale)
        return false;
    freelocale(locale);
    return true;
}

// The ids of the dialog templates, res/dialog_<id>.txt.
std::vector<UINT> TemplateIds() {
    std::vector<UINT> ids;
    const std::regex name("dialog_([0-9]+)\\.txt");
    for (const auto& entry : std::filesystem::directory_iterator(SLIDORA_SOURCE_DIR "/res")) {
        std::smatch match;
        const std::string file = entry.path().filename().string();
        if (std::regex_match(file, match, name))
            ids.push_back(static_cast<UINT>(std::stoul(match[1])));
    }
    return ids;
}

// The languages of the catalogues, po/<language>.po.
std::vector<std::string> CatalogueLanguages() {
    std::vector<std::string> languages;
    for (const auto& entry : std::filesystem::directory_iterator(SLIDORA_SOURCE_DIR "/po")) {
        if (entry.path().extension() == ".po")
            languages.push_back(entry.path().stem().string());
    }
    return languages;
}

// Whether the template item shows a text of its own (an icon, a frame line, an edit, the spin's
// and the tab control's names show none).
bool ShowsText(const DialogItemTemplate& item) {
    if (TemplateTextShown(item.text).empty())
        return false;
    if (item.className == WC_BUTTON)
        return !(item.style & BS_ICON);
    return item.className == WC_STATIC && (item.style & SS_TYPEMASK) != SS_ICON &&
           (item.style & SS_TYPEMASK) != SS_BLACKFRAME;
}

struct Measured {
    QString text;
    int width = 0;  // of the text in the control's font
    int room = 0;   // of the control for it
};

int RoomOf(const QAbstractButton& button, QStyle::SubElement contents) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    if (const auto* push = qobject_cast<const QPushButton*>(&button); push && push->autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    return button.style()->subElementRect(contents, &option, &button).width();
}

// What the control shows and the room it has for it: its box in pixels as the dialog placed it,
// less what the control takes itself (a frame, an indicator, the title's indent); an elided text
// is measured whole (the tooltip holds it). Empty for a control without a text.
std::optional<Measured> Measure(const QWidget& control) {
    const QFontMetrics metrics = control.fontMetrics();
    const auto buttonText = [&](const QAbstractButton& button) {
        return button.toolTip().isEmpty() ? button.text() : button.toolTip();
    };
    Measured measured;
    if (const auto* button = qobject_cast<const QPushButton*>(&control)) {
        measured.text = buttonText(*button);
        measured.room = RoomOf(*button, QStyle::SE_PushButtonContents);
    } else if (const auto* radio = qobject_cast<const QRadioButton*>(&control)) {
        measured.text = radio->text();
        measured.room = RoomOf(*radio, QStyle::SE_RadioButtonContents);
    } else if (const auto* check = qobject_cast<const QCheckBox*>(&control)) {
        measured.text = check->text();
        measured.room = RoomOf(*check, QStyle::SE_CheckBoxContents);
    } else if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        measured.text = label->text();
        measured.room = label->contentsRect().width();
        measured.width = metrics.horizontalAdvance(measured.text);
    } else if (const auto* group = qobject_cast<const QGroupBox*>(&control)) {
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect title = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                           QStyle::SC_GroupBoxLabel, group);
        measured.text = group->title();
        measured.room = group->width() - 2 * title.left();
    }
    if (measured.text.isEmpty())
        return std::nullopt;
    if (measured.width == 0)
        measured.width = metrics.size(Qt::TextShowMnemonic, measured.text).width();
    return measured;
}

// Opens the dialog of the template and measures each of its controls; the failures are listed.
// Returns the font the dialog showed them in.
QFont ExpectEveryTextFits(UINT templateId) {
    QFont font;
    const DialogTemplate* layout = LoadDialogTemplate(templateId);
    EXPECT_NE(layout, nullptr);
    if (!layout)
        return font;
    int withText = 0;
    for (const DialogItemTemplate& item : layout->items)
        withText += ShowsText(item) ? 1 : 0;
    int measuredCount = 0;
    CDialog dialog(templateId);
    RunWithSteps(dialog, {[&] {
                     QDialog* shown = ShownDialog();
                     if (!shown)
                         return false;
                     font = shown->font();
                     for (QWidget* control : shown->findChildren<QWidget*>(
                              QRegularExpression("^control"), Qt::FindDirectChildrenOnly)) {
                         const std::optional<Measured> measured = Measure(*control);
                         if (!measured)
                             continue;
                         ++measuredCount;
                         EXPECT_LE(measured->width, measured->room)
                             << control->objectName().toStdString() << " \""
                             << measured->text.toStdString() << "\"";
                     }
                     shown->reject();
                     return true;
                 }});
    EXPECT_EQ(measuredCount, withText) << "controls with a text in dialog " << templateId;
    return font;
}

class DialogLanguage : public testing::Test {
protected:
    void SetUp() override {
        if (!LocaleExists(kJapaneseLocale))
            SLIDORA_SKIP() << "no locale " << kJapaneseLocale << " (scripts/install-deps makes it)";
    }
};

TEST_F(DialogLanguage, EveryTextFitsItsControlInEveryLanguage) {
    const std::vector<UINT> ids = TemplateIds();
    ASSERT_FALSE(ids.empty());
    {
        // The texts as written fit with the template's own font: its proportional Gothic at 9
        // points (12 pixels at 96 DPI), not a fixed-pitch stand-in nor a smaller size.
        SCOPED_TRACE("as written");
        const TextsInLanguage texts("ja", kJapaneseLocale);
        for (const UINT id : ids) {
            const QFont font = ExpectEveryTextFits(id);
            EXPECT_FALSE(QFontInfo(font).fixedPitch()) << QFontInfo(font).family().toStdString();
            EXPECT_EQ(font.pixelSize(), 12);
        }
    }
    for (const std::string& language : CatalogueLanguages()) {
        SCOPED_TRACE(language);
        const TextsInLanguage texts(language.c_str(), kJapaneseLocale);
        for (const UINT id : ids)
            ExpectEveryTextFits(id);
    }
}

// The buttons of Qt's own dialogs (the choosers, the message boxes) come from Qt's catalogue of
// the user's language, which Debian's qt6-translations-l10n holds.
TEST_F(DialogLanguage, QtsOwnButtonsSpeakTheUsersLanguage) {
    const QString catalogue =
        QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ja.qm");
    if (!QFile::exists(catalogue))
        SLIDORA_SKIP() << "no " << catalogue.toStdString() << " (qt6-translations-l10n)";
    QMessageBox box(QMessageBox::Information, QString(), QString(), QMessageBox::Ok);
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    const QString ok = box.button(QMessageBox::Ok)->text();
    const QString cancel = buttons.button(QDialogButtonBox::Cancel)->text();
    EXPECT_NE(ok, QStringLiteral("&OK"));
    EXPECT_NE(cancel, QStringLiteral("&Cancel"));
    EXPECT_TRUE(cancel.contains(QStringLiteral("キャンセル"))) << cancel.toStdString();
}

}  // namespace
