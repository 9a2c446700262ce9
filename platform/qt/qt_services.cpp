/*
 * Shows message boxes and opens addresses through Qt, turning MB_ style bits into a QMessageBox's
 * icon and buttons and its answer back into an ID value.
 */
#include "platform/qt/qt_services.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

#include "platform/base/message_box.h"

namespace {

QMessageBox::Icon IconFor(UINT type) {
    // Only the icon bits are compared; any other icon value shows no icon.
    switch (type & MB_ICONMASK) {
        case MB_ICONERROR:
            return QMessageBox::Critical;
        case MB_ICONQUESTION:
            return QMessageBox::Question;
        case MB_ICONWARNING:
            return QMessageBox::Warning;
        case MB_ICONINFORMATION:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButtons ButtonsFor(UINT type) {
    // Any other button type falls back to a lone OK button, so a box only offers buttons that
    // ResultFor maps.
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case MB_YESNO:
            return QMessageBox::Yes | QMessageBox::No;
        default:
            return QMessageBox::Ok;
    }
}

// Any value not listed, Ok among them, maps to IDOK.
int ResultFor(int button) {
    switch (button) {
        case QMessageBox::Cancel:
            return IDCANCEL;
        case QMessageBox::Yes:
            return IDYES;
        case QMessageBox::No:
            return IDNO;
        default:
            return IDOK;
    }
}

}  // namespace

int QtMessageBox(const char* text, const char* caption, UINT type) {
    // A null text or caption shows as an empty string.
    QMessageBox box(IconFor(type), QString::fromUtf8(caption ? caption : ""),
                    QString::fromUtf8(text ? text : ""), ButtonsFor(type));
    // A box may give an address or a path for the user to copy.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    return ResultFor(box.exec());
}

bool QtOpenUrl(const char* url) {
    // A null address returns false without calling Qt; fromUserInput also accepts bare host names
    // and local paths, not only full URLs.
    return url && QDesktopServices::openUrl(QUrl::fromUserInput(QString::fromUtf8(url)));
}
