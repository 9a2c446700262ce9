// Helpers that work on one row of pixels.
#pragma once

#include "platform/base/win_types.h"

// Exchanges the first and third byte of each of the length / 3 three-byte groups of a row:
// red-green-blue to blue-green-red and back.
void SwapRedBlue(BYTE* row, int length);

// What the readers composite transparent pixels over in a read of 128 colours (and when a read
// names no colour of its own), one colour for every format with alpha.
inline constexpr BYTE kAlphaBackgroundRed = 31;
inline constexpr BYTE kAlphaBackgroundGreen = 127;
inline constexpr BYTE kAlphaBackgroundBlue = 255;
inline constexpr COLORREF kAlphaBackground =
    RGB(kAlphaBackgroundRed, kAlphaBackgroundGreen, kAlphaBackgroundBlue);

// How four-byte pixels with alpha hold their colour.
struct AlphaPixels {
    bool redFirst;       // red, green, blue, alpha; else blue, green, red, alpha
    bool premultiplied;  // colour already multiplied by alpha
};

// Composites width four-byte pixels over background (0x00BBGGRR) into width blue-green-red pixels.
void CompositeOverBackground(const BYTE* pixels, int width, AlphaPixels layout, COLORREF background,
                             BYTE* bgr);
