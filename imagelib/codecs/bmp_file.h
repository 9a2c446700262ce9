// Windows bitmap files to and from packed DIBs.
//
// The reader takes a file with or without its 14-byte file header, with a 12-byte core header
// (converted) or an info header of 40 bytes or more (kept as a 40-byte header; the masks of a
// BI_BITFIELDS file go behind it). The block it returns always has bottom-up rows and, for
// uncompressed pictures, height × stride bytes of them; run-length encoded data is kept as read.
// Anything that does not describe such a block within the bounds is refused with null.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "imagelib/byte_source.h"
#include "platform/gdi/dib_types.h"

// What the headers said about the pixel data beyond the block's own header.
struct DibPixelLayout {
    std::uint64_t offset = 0;  // position of the pixel data in the source
    bool topDown = false;      // rows stored top-down (a negative height in the file)
};

// Reads the file header, the bitmap header and the colour table from the source's current
// position; returns a new locked block holding header and table (or masks), its biSizeImage the
// number of pixel bytes the whole block will hold, or null. layout receives where the pixels are.
BITMAPINFOHEADER* ReadDibHeader(ByteSource& source, DibPixelLayout* layout);
// ReadDibHeader, then the block enlarged and its pixel data read; null on failure.
BITMAPINFOHEADER* ReadDib(ByteSource& source);
BITMAPINFOHEADER* ReadDibFile(const char* name);
BITMAPINFOHEADER* ReadDibMemory(const void* data, std::size_t size);

// Bytes of the block's colour table: n × 3 when biSize is 12, else n × 4.
std::size_t DibColorTableSize(const BITMAPINFOHEADER* lpbi);

// Writes count bytes in pieces of at most 32768; returns count, or 0 at the first short write.
std::size_t WriteChunked(std::FILE* file, const void* data, std::size_t count);
// Writes file header, bitmap header, colour table (or masks) and pixel data as they lie in the
// block, to a new file that replaces name only once it is whole (FileReplacement). 1 on success,
// 0 on failure, with an existing file left as it was.
int WriteDibFile(const char* name, const BITMAPINFOHEADER* lpbi);
