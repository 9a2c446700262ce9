/*
 * Keeps the drawer and measurer installed by the window level in two file-scope pointers and
 * forwards each request to them, failing while none is installed.
 */
#include "platform/gdi/text_drawing.h"

namespace {

TextDrawer installedDrawer = nullptr;
TextMeasurer installedMeasurer = nullptr;

}  // namespace

void SetTextDrawer(TextDrawer drawer, TextMeasurer measurer) {
    installedDrawer = drawer;
    installedMeasurer = measurer;
}

bool DrawTextOnSurface(Surface& surface, const TextRequest& request) {
    return installedDrawer && installedDrawer(surface, request);
}

bool MeasureText(const TextRequest& request, SIZE* size) {
    *size = SIZE{0, 0};
    return installedMeasurer && installedMeasurer(request, size);
}
