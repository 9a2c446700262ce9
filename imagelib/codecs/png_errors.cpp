/*
 * Silent libpng handlers: an error jumps back to the png_jmpbuf recovery point, and a warning is
 * dropped.
 */
#include "imagelib/codecs/png_errors.h"

void QuietPngError(png_structp png, png_const_charp) {
    // The value 1 makes the caller's setjmp return nonzero, which sends it to its cleanup branch.
    png_longjmp(png, 1);
}

void QuietPngWarning(png_structp, png_const_charp) {}
