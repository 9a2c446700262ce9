// C run-time text comparisons of the classic library, on 8-bit (UTF-8) text, and the value of a
// hex digit.
#pragma once

#include <cstddef>

// Compares at most count bytes; ASCII letters compare without case.
int _strnicmp(const char* a, const char* b, std::size_t count);
// Compares whole texts; ASCII letters compare without case, every other byte as it is
// (so the bytes of multibyte characters are never folded).
int _mbsicmp(const char* a, const char* b);

// The value of an ASCII hex digit of either case; -1 for any other byte.
int HexDigit(char c);
