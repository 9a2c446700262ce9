/*
 * Shows Qt's own colour and folder dialogs, modal over the active window, converting between
 * COLORREF and QColor and between local-encoded paths and QString.
 */
#include "platform/qt/qt_choosers.h"

#include <QApplication>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>

#include "platform/qt/qt_text.h"

namespace {

COLORREF ColorOf(const QColor& color) {
    const QColor rgb = color.toRgb();
    return RGB(static_cast<BYTE>(rgb.red()), static_cast<BYTE>(rgb.green()),
               static_cast<BYTE>(rgb.blue()));
}

}  // namespace

// Qt's dialogs rather than the desktop's, so that every desktop (and none) shows the same.
bool QtChooseColor(COLORREF initial, COLORREF customColors[16], COLORREF* result) {
    // Qt keeps custom colours in shared slots; only as many as both Qt and the caller's 16 hold
    // are copied in, and they are copied back out even when the dialog is cancelled.
    const int count = std::min(QColorDialog::customCount(), 16);
    for (int i = 0; i < count; ++i)
        QColorDialog::setCustomColor(i, QtColorFrom(customColors[i]));
    QColorDialog chooser(QtColorFrom(initial), QApplication::activeWindow());
    chooser.setOption(QColorDialog::DontUseNativeDialog);
    const bool chosen = chooser.exec() == QDialog::Accepted;
    for (int i = 0; i < count; ++i)
        customColors[i] = ColorOf(QColorDialog::customColor(i));
    if (chosen)
        *result = ColorOf(chooser.selectedColor());
    return chosen;
}

bool QtChooseFolder(const char* title, const char* startFolder, std::string* folder) {
    QFileDialog chooser(QApplication::activeWindow(), QString::fromUtf8(title),
                        QFile::decodeName(startFolder));
    chooser.setFileMode(QFileDialog::Directory);
    chooser.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return false;
    // encodeName turns the chosen path back into the local file-name encoding, matching decodeName
    // of the start folder.
    const QByteArray path = QFile::encodeName(chooser.selectedFiles().first());
    folder->assign(path.constData(), static_cast<std::size_t>(path.size()));
    // An empty path counts as no choice.
    return !folder->empty();
}
