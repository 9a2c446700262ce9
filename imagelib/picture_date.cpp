/*
 * Reads a picture's taken date by choosing the format row that the file name's extension selects,
 * letting that row's exifBlock function pull the Exif bytes from the opened file, and handing
 * those bytes to ExifDateTaken.
 */
#include "imagelib/picture_date.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "imagelib/byte_source.h"
#include "imagelib/codecs/exif_date.h"
#include "imagelib/image_format.h"
#include "platform/base/regular_file.h"

std::optional<DateTaken> ReadDateTaken(const char* path) {
    const ImageFormatRow* row = FindExtensionFormat(GetExtension(path));
    if (!row || !row->exifBlock)
        return std::nullopt;
    // The stream is closed by fclose on every return path.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenRegularFileStream(path),
                                                               std::fclose);
    if (!file)
        return std::nullopt;
    FileByteSource source(file.get());
    const std::vector<std::uint8_t> block = row->exifBlock(source);
    return ExifDateTaken(block.data(), block.size());
}
