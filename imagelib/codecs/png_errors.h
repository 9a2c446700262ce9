// libpng's errors and warnings kept quiet: a damaged picture in a photo folder is ordinary, so
// nothing of it reaches standard error. Hand both functions to png_create_read_struct or
// png_create_write_struct; an error still jumps to the recovery point set with png_jmpbuf.
#pragma once

#include <png.h>

[[noreturn]] void QuietPngError(png_structp png, png_const_charp message);
void QuietPngWarning(png_structp png, png_const_charp message);
