#include "platform/qt/qt_cursor.h"

#include <QBitmap>
#include <QImage>

// Qt combines a bitmap bit B and a mask bit M as: M 0, B 0 transparent; M 1, B 1 black;
// M 1, B 0 white; M 0, B 1 inverted screen. From the AND bit a and the XOR bit x of the cursor:
// M = not a, B = (a == x).
QCursor QtCursorFrom(const CursorObject* cursor) {
    if (!cursor || cursor->width <= 0 || cursor->height <= 0)
        return QCursor(Qt::BlankCursor);
    QImage bitmap(cursor->width, cursor->height, QImage::Format_Mono);
    QImage mask(cursor->width, cursor->height, QImage::Format_Mono);
    // Index 1 is Qt::color1 (black, a set bit), index 0 Qt::color0 (white, a clear bit).
    for (QImage* image : {&bitmap, &mask}) {
        image->setColorCount(2);
        image->setColor(0, qRgb(255, 255, 255));
        image->setColor(1, qRgb(0, 0, 0));
        image->fill(0);
    }
    for (int y = 0; y < cursor->height; ++y) {
        for (int x = 0; x < cursor->width; ++x) {
            const bool a = cursor->AndBit(x, y);
            const bool b = a == cursor->XorBit(x, y);
            bitmap.setPixel(x, y, b ? 1 : 0);
            mask.setPixel(x, y, a ? 0 : 1);
        }
    }
    return QCursor(QBitmap::fromImage(bitmap), QBitmap::fromImage(mask), cursor->hotX,
                   cursor->hotY);
}
