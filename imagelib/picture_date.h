// The date a picture was taken, for a caption: from the Exif block of its file.
#pragma once

#include <optional>

#include "imagelib/date_taken.h"

// The date of the picture file, found where its format (by the name's extension) keeps its Exif
// block; only the file's structure and that block are read. None when the format keeps no Exif
// block, the file cannot be read or holds no real date: never the file's own times.
std::optional<DateTaken> ReadDateTaken(const char* path);
