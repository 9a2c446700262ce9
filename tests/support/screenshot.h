// A screenshot of a whole X screen as ImageMagick's import writes it raw ("rgb:" output).
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

#include "platform/base/win_types.h"

struct Screenshot {
    int width = 0;
    int height = 0;
    std::string rgb;  // 3 bytes a pixel, rows top-down

    // A screenshot of a screen, not the empty one a wait that timed out gives.
    bool Valid() const {
        return width > 0 && height > 0 &&
               rgb.size() == static_cast<std::size_t>(width) * height * 3;
    }
    COLORREF At(int x, int y) const {
        const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
        return RGB(static_cast<BYTE>(rgb[at]), static_cast<BYTE>(rgb[at + 1]),
                   static_cast<BYTE>(rgb[at + 2]));
    }
    // Glyphs of white text, smoothed at their edges, have bright pixels in every channel.
    bool BrightIn(int left, int top, int right, int bottom) const {
        for (int y = std::max(top, 0); y < std::min(bottom, height); ++y) {
            for (int x = std::max(left, 0); x < std::min(right, width); ++x) {
                const COLORREF c = At(x, y);
                if (GetRValue(c) > 0xC0 && GetGValue(c) > 0xC0 && GetBValue(c) > 0xC0)
                    return true;
            }
        }
        return false;
    }
};
