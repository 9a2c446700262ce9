// The date a picture was taken, from its Exif block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "imagelib/date_taken.h"

// The DateTimeOriginal of the Exif directory (tag 0x9003), else its DateTimeDigitized (0x9004):
// "YYYY:MM:DD HH:MM:SS" in ASCII. The data is an Exif block with or without its header
// "Exif\0\0"; only the first directory and the Exif directory it points to are read, every offset
// and count checked against the block. None when the block is damaged or neither tag holds a real
// date (a malformed, blank or all-zero one, or a day its month does not have).
std::optional<DateTaken> ExifDateTaken(const std::uint8_t* data, std::size_t size);

// The date of a text "YYYY:MM:DD HH:MM:SS" (exactly 19 characters); none when it is another text
// or not a real date.
std::optional<DateTaken> ParseExifDateText(const char* text, std::size_t length);
