// Shows a rectangle in a test's failure message as its corners, not as bytes.
#pragma once

#include <ostream>

#include "platform/base/win_types.h"

inline void PrintTo(const RECT& rect, std::ostream* out) {
    *out << "{" << rect.left << "," << rect.top << " " << rect.right << "," << rect.bottom << "}";
}
