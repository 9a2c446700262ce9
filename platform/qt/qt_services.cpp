#include "platform/qt/qt_services.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

namespace {

// The published values of the message box types and results used here.
constexpr UINT kButtonsMask = 0x0F, kOkCancel = 1, kYesNoCancel = 3, kYesNo = 4;
constexpr UINT kIconMask = 0xF0, kIconError = 0x10, kIconQuestion = 0x20, kIconWarning = 0x30,
               kIconInformation = 0x40;
constexpr int kIdOk = 1, kIdCancel = 2, kIdYes = 6, kIdNo = 7;

QMessageBox::Icon IconFor(UINT type) {
    switch (type & kIconMask) {
        case kIconError:
            return QMessageBox::Critical;
        case kIconQuestion:
            return QMessageBox::Question;
        case kIconWarning:
            return QMessageBox::Warning;
        case kIconInformation:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButtons ButtonsFor(UINT type) {
    switch (type & kButtonsMask) {
        case kOkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case kYesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case kYesNo:
            return QMessageBox::Yes | QMessageBox::No;
        default:
            return QMessageBox::Ok;
    }
}

int ResultFor(int button) {
    switch (button) {
        case QMessageBox::Cancel:
            return kIdCancel;
        case QMessageBox::Yes:
            return kIdYes;
        case QMessageBox::No:
            return kIdNo;
        default:
            return kIdOk;
    }
}

}  // namespace

int QtMessageBox(const char* text, const char* caption, UINT type) {
    QMessageBox box(IconFor(type), QString::fromUtf8(caption ? caption : ""),
                    QString::fromUtf8(text ? text : ""), ButtonsFor(type));
    return ResultFor(box.exec());
}

bool QtOpenUrl(const char* url) {
    return url && QDesktopServices::openUrl(QUrl::fromUserInput(QString::fromUtf8(url)));
}
