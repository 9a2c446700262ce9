/*
 * Answers the program's dialog requests with Qt Widgets. QtDialogServices passes each call to the
 * matching Qt function of the choosers, dialogs and message boxes. CreateQtDialogServices makes
 * the display on a QApplication when none exists. It then refuses an application that is a plain
 * QGuiApplication, since widgets need a QApplication.
 */
#include "platform/qt/qt_dialog_services.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "platform/qt/qt_choosers.h"
#include "platform/qt/qt_dialog.h"
#include "platform/qt/qt_display.h"
#include "platform/qt/qt_services.h"
#include "platform/window/display.h"

namespace {

class QtDialogServices : public DialogServices {
public:
    int MessageBox(const char* text, const char* caption, UINT type) override {
        // A null caption becomes the application's name; qPrintable's temporary lives to the end
        // of the call, so its pointer stays valid for QtMessageBox.
        return QtMessageBox(
            text, caption ? caption : qPrintable(QCoreApplication::applicationName()), type);
    }
    bool OpenUrl(const char* url) override { return QtOpenUrl(url); }
    bool MeasureDialogFont(const LOGFONT& font, int* averageWidth, int* height) override {
        return QtMeasureDialogFont(font, averageWidth, height);
    }
    std::unique_ptr<NativeDialog> CreateNativeDialog(const NativeDialogParams& params) override {
        return CreateQtDialog(params);
    }
    bool ChooseColor(COLORREF initial, COLORREF customColors[16], COLORREF* result) override {
        return QtChooseColor(initial, customColors, result);
    }
    bool ChooseFolder(const char* title, const char* startFolder, std::string* folder) override {
        return QtChooseFolder(title, startFolder, folder);
    }
};

// Qt's own dialogs (the choosers, the buttons of message boxes) speak the user's language where
// the system has Qt's catalogue for it (Debian: qt6-translations-l10n); otherwise English.
void UseQtCatalogue(QApplication& application) {
    // Parented to the application, so a catalogue that loads lives as long as the application; one
    // that finds no file is deleted at once.
    auto* catalogue = new QTranslator(&application);
    if (catalogue->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(catalogue);
    } else {
        delete catalogue;
    }
}

std::unique_ptr<QGuiApplication> MakeWidgetsApplication(int& argc, char** argv) {
    auto application = std::make_unique<QApplication>(argc, argv);
    UseQtCatalogue(*application);
    return application;
}

}  // namespace

std::unique_ptr<DialogServices> CreateQtDialogServices() {
    // A display made earlier, possibly on a plain QGuiApplication, is kept as it is rather than
    // made again.
    if (!AfxPeekDisplay()) {
        std::unique_ptr<PlatformDisplay> display = CreateQtDisplay(&MakeWidgetsApplication);
        if (!display)
            return nullptr;
        AfxSetDisplay(std::move(display));
    }
    // qobject_cast yields null when the running instance is only a QGuiApplication, which would
    // leave the widgets without their application.
    if (!AfxGetDisplay() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    return std::make_unique<QtDialogServices>();
}

void InstallQtDialogServicesFactory() {
    AfxSetDialogServicesFactory(&CreateQtDialogServices);
}
