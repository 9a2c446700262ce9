// Dialogs on Qt Widgets: a QDialog with one widget per control of the core's dialog, the
// dialog font's metrics, and the Qt picture of an icon resource.
#pragma once

#include <QIcon>
#include <memory>

#include "platform/dialog/dialog_services.h"

std::unique_ptr<NativeDialog> CreateQtDialog(const NativeDialogParams& params);
// The average width of the letters A-Z and a-z (rounded as Windows rounds it) and the height of
// the font, in pixels.
bool QtMeasureDialogFont(const LOGFONT& font, int* averageWidth, int* height);
// The icon's picture; a null icon for a null handle or a picture that does not decode.
QIcon QtIconOf(HICON icon);
