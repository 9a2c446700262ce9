// C run-time text comparisons of the classic library, on 8-bit (UTF-8) text.
#pragma once

#include <cstddef>

// Compares at most count bytes; ASCII letters compare without case.
int _strnicmp(const char* a, const char* b, std::size_t count);
// Compares whole texts; ASCII letters compare without case, every other byte as it is
// (so the bytes of multibyte characters are never folded).
int _mbsicmp(const char* a, const char* b);
