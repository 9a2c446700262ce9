// The objects behind GDI handles. Only the platform core looks inside them.
#pragma once

#include <vector>

#include "platform/gdi/dib_types.h"

struct GdiObject {
    virtual ~GdiObject() = default;
    bool stock = false;  // stock objects are shared and never freed
};

struct PaletteObject : GdiObject {
    std::vector<PALETTEENTRY> entries;  // at most 256
};
