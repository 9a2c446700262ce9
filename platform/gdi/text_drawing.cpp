#include "platform/gdi/text_drawing.h"

namespace {

TextDrawer installedDrawer = nullptr;

}  // namespace

void SetTextDrawer(TextDrawer drawer) {
    installedDrawer = drawer;
}

bool DrawTextOnSurface(Surface& surface, const TextRequest& request) {
    return installedDrawer && installedDrawer(surface, request);
}
