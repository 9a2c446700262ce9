// libjpeg's errors and warnings kept quiet: a damaged picture in a photo folder is ordinary, so
// nothing of it reaches standard error. An error jumps back to the caller's recovery point; a
// warning is only counted, and the library carries on.
#pragma once

#include <csetjmp>
#include <cstdio>

// jpeglib.h needs <cstdio> before it.
#include <jpeglib.h>

// The standard error manager followed by the recovery point its error exit jumps to.
struct JpegErrorManager {
    jpeg_error_mgr standard;
    std::jmp_buf recovery;
};

// Fills `errors` for a compression or decompression object and returns what its `err` takes.
// Whoever calls into the library then sets the recovery point with setjmp(errors.recovery).
jpeg_error_mgr* UseQuietJpegErrors(JpegErrorManager& errors);
