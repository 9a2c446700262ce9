// Where each container keeps its Exif block, found by reading only the file's structure (markers,
// chunks, boxes), never its pixels. Each function reads the open file from its start and gives
// the Exif data as the container holds it (with or without the header "Exif\0\0"), or nothing
// when the file has none, is damaged, or holds one larger than MAX_EXIF_BLOCK.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class ByteSource;

// The largest Exif block read; a JPEG's marker cannot hold more than 64 KiB anyway.
inline constexpr std::size_t MAX_EXIF_BLOCK = std::size_t{1} << 20;

// JPEG: the first APP1 marker holding "Exif\0\0", among the markers before the scan.
std::vector<std::uint8_t> JpegExifBlock(ByteSource& file);

// WebP: the RIFF chunk "EXIF".
std::vector<std::uint8_t> WebpExifBlock(ByteSource& file);

// HEIF (HEIC, AVIF): the item of type "Exif" of the top-level "meta" box, its extents as "iloc"
// places them in the file, from the TIFF header its first four bytes point to.
std::vector<std::uint8_t> HeifExifBlock(ByteSource& file);
