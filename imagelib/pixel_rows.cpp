#include "imagelib/pixel_rows.h"

#include <utility>

void SwapRedBlue(BYTE* row, int length) {
    BYTE* const end = row + (length > 0 ? length / 3 * 3 : 0);
    for (BYTE* pixel = row; pixel != end; pixel += 3) {
        std::swap(pixel[0], pixel[2]);
    }
}
