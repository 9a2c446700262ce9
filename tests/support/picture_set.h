// A folder's worth of pictures of every reader, in the kinds that take their own paths through it,
// shared by the tests that read pictures on several threads and the show's soak benchmark.
#pragma once

#include <string>
#include <vector>

// Writes into folder: plain.bmp (24 bits) and palette.bmp (8 bits); colour.jpg (the quantiser's
// two passes) and grey.jpg (progressive); rgba.png (alpha composited away) and palette.png
// (4 bits, interlaced); noisy.gif (interlaced, with a transparent index); alpha.webp (lossless,
// alpha composited away) and photo.heic (HEVC). Returns their paths, or nothing when one of them
// could not be written.
std::vector<std::string> WritePicturesOfEveryKind(const std::string& folder);
