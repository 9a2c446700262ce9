// Icons: the program's icon resources (platform/window/resources.h), PNG pictures.
#pragma once

#include <cstddef>

#include "platform/base/win_types.h"
#include "platform/window/messages.h"

// An icon resource: its id and the PNG file it was made from. The display decodes the picture.
struct IconObject {
    UINT id = 0;
    const unsigned char* png = nullptr;
    std::size_t size = 0;
};

// The icon resource with this id among those the program handed down; null when there is none.
// Icons live as long as the program.
HICON LoadIconResource(UINT id);
