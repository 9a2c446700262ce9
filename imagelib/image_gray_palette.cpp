// CImageImpl::SetGrayPalette: a grey ramp through SetPalette.
#include <algorithm>

#include "imagelib/image_impl.h"

// Entry i is 256·i/levels: 4 levels give 0, 64, 128, 192, so white is never reached; 0 levels
// gives an empty palette.
int CImageImpl::SetGrayPalette(int levels) {
    levels = std::clamp(levels, 0, 256);
    BYTE ramp[256] = {};
    for (int i = 0; i < levels; ++i) {
        ramp[i] = static_cast<BYTE>(256 * i / levels);
    }
    return SetPalette(levels, ramp, nullptr, nullptr);
}
