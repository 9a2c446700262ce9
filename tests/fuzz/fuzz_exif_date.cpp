// libFuzzer target: the Exif date parser on arbitrary Exif blocks. Besides memory errors it checks
// that a date it gives is always a real one.
#include <cstdint>
#include <cstdlib>

#include "imagelib/codecs/exif_date.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<DateTaken> date = ExifDateTaken(data, size);
    if (date && !IsRealDate(*date))
        std::abort();
    return 0;
}
