/*
 * Compares texts ignoring case for ASCII letters only, and reads single hexadecimal digits.
 */
#include "platform/base/text_compare.h"

#include <cstdint>

namespace {

int FoldAscii(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
}

}  // namespace

int _strnicmp(const char* a, const char* b, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        int ca = FoldAscii(static_cast<unsigned char>(a[i]));
        int cb = FoldAscii(static_cast<unsigned char>(b[i]));
        // Returns the difference of the folded bytes, so 'B' against 'a' gives 'b' - 'a' = 1.
        if (ca != cb)
            return ca - cb;
        if (ca == 0)
            return 0;
    }
    return 0;
}

int _mbsicmp(const char* a, const char* b) {
    // With SIZE_MAX as the count, the loop stops only at a difference or at the terminating zero
    // both texts share.
    return _strnicmp(a, b, SIZE_MAX);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
