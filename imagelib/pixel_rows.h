// Helpers that work on one row of pixels in place.
#pragma once

#include "platform/base/win_types.h"

// Exchanges the first and third byte of each of the length / 3 three-byte groups of a row:
// red-green-blue to blue-green-red and back.
void SwapRedBlue(BYTE* row, int length);
