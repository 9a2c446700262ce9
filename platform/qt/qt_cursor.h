// Monochrome cursors (platform/window/cursor.h) as Qt cursors.
#pragma once

#include <QCursor>

#include "platform/window/cursor.h"

// The Qt cursor of the same masks and hot spot; Qt::BlankCursor for null (no pointer shown).
QCursor QtCursorFrom(const CursorObject* cursor);
