/*
 * Finds the date a picture was taken in an Exif block. It opens the block's TIFF structure,
 * follows the first directory's pointer to the Exif directory, and reads DateTimeOriginal there,
 * falling back to DateTimeDigitized. A candidate must be an ASCII entry of exactly 19 characters,
 * optionally followed by one NUL. ParseExifDateText then checks the fixed separators and digit
 * fields before IsRealDate decides whether the date exists.
 */
#include "imagelib/codecs/exif_date.h"

#include "imagelib/codecs/tiff_directory.h"

namespace {

constexpr std::uint16_t kExifDirectoryTag = 0x8769;
constexpr std::uint16_t kDateTimeOriginalTag = 0x9003;
constexpr std::uint16_t kDateTimeDigitizedTag = 0x9004;
constexpr std::size_t kDateLength = 19;  // "YYYY:MM:DD HH:MM:SS"

// The number of `digits` decimal digits at text; -1 when one of them is not a digit.
int Digits(const char* text, int digits) {
    int value = 0;
    for (int i = 0; i < digits; ++i) {
        // A single non-digit makes the whole field -1; for example "2O24" (letter O) gives -1 for
        // the year.
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// The offset of the Exif directory, from IFD0's pointer (a LONG, or an IFD by later writers).
std::optional<std::uint32_t> ExifDirectory(const TiffBlock& tiff) {
    const std::optional<TiffEntry> pointer = tiff.Find(tiff.FirstDirectory(), kExifDirectoryTag);
    if (!pointer)
        return std::nullopt;
    // LONG is tried before IFD; when neither reading succeeds there is no Exif directory.
    if (const std::optional<std::uint32_t> offset = tiff.Single(*pointer, TIFF_TYPE_LONG))
        return offset;
    return tiff.Single(*pointer, TIFF_TYPE_IFD);
}

// The date of an ASCII entry: its 19 characters, then nothing or the closing NUL.
std::optional<DateTaken> DateOfEntry(const TiffBlock& tiff, std::size_t directory,
                                     std::uint16_t tag) {
    const std::optional<TiffEntry> entry = tiff.Find(directory, tag);
    if (!entry || entry->type != TIFF_TYPE_ASCII)
        return std::nullopt;
    const std::span<const std::uint8_t> text = tiff.Values(*entry);
    // Accepts 19 bytes, or 20 with a NUL last: a count of 20 ending in NUL passes, but 20 ending
    // in a space, or 18, fails.
    const bool closed = text.size() == kDateLength + 1 && text[kDateLength] == 0;
    if (text.size() != kDateLength && !closed)
        return std::nullopt;
    return ParseExifDateText(reinterpret_cast<const char*>(text.data()), kDateLength);
}

}  // namespace

std::optional<DateTaken> ParseExifDateText(const char* text, std::size_t length) {
    if (!text || length != kDateLength)
        return std::nullopt;
    // Colons follow the year (4), month (7), hour (13) and minute (16); the space sits at 10.
    for (const std::size_t at : {4, 7, 13, 16}) {
        if (text[at] != ':')
            return std::nullopt;
    }
    if (text[10] != ' ')
        return std::nullopt;
    // The fields are year, month, day, hour, minute and second, with digits starting at 0, 5, 8,
    // 11, 14 and 17.
    const DateTaken date{Digits(text, 4),      Digits(text + 5, 2),  Digits(text + 8, 2),
                         Digits(text + 11, 2), Digits(text + 14, 2), Digits(text + 17, 2)};
    if (!IsRealDate(date))
        return std::nullopt;
    return date;
}

std::optional<DateTaken> ExifDateTaken(const std::uint8_t* data, std::size_t size) {
    if (!data)
        return std::nullopt;
    // Any Exif header is stripped first, so TIFF offsets count from the TIFF header.
    const std::optional<TiffBlock> tiff = TiffBlock::Open(WithoutExifHeader({data, size}));
    if (!tiff)
        return std::nullopt;
    const std::optional<std::uint32_t> directory = ExifDirectory(*tiff);
    if (!directory)
        return std::nullopt;
    // DateTimeDigitized is used only when DateTimeOriginal is missing or not a valid date.
    if (std::optional<DateTaken> original = DateOfEntry(*tiff, *directory, kDateTimeOriginalTag))
        return original;
    return DateOfEntry(*tiff, *directory, kDateTimeDigitizedTag);
}
