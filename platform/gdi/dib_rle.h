// Walks the run-length codes of a BI_RLE8 or BI_RLE4 bitmap and reports the pixels they set.
#pragma once

#include <cstdint>

// Pixels set by one code: `count` pixels of memory row `row` from column `x` on (the columns may
// lie beyond the bitmap's width; the receiver clips them).
struct RleSpan {
    std::int64_t row = 0;
    std::int64_t x = 0;
    std::int64_t count = 0;
    bool literal = false;  // indices come from `data`, else they alternate first/second
    bool nibbles = false;  // BI_RLE4: two indices a byte, high half first
    const std::uint8_t* data = nullptr;
    std::uint8_t first = 0;
    std::uint8_t second = 0;

    // Palette index of the span's pixel k, 0 <= k < count.
    std::uint8_t IndexAt(std::int64_t k) const {
        if (literal) {
            if (!nibbles)
                return data[k];
            const std::uint8_t b = data[k >> 1];
            return (k & 1) ? (b & 0x0F) : (b >> 4);
        }
        return (k & 1) ? second : first;
    }
};

class RleReceiver {
public:
    virtual ~RleReceiver() = default;
    virtual void Span(const RleSpan& span) = 0;
    // The codes have left `row` (end of line, a move to a higher row, end of bitmap or of data).
    virtual void RowDone(std::int64_t row) = 0;
};

// Decodes `size` bytes of codes for a bitmap of `height` rows, stopping after row `lastRow`
// (rows above it are of no interest), at the end-of-bitmap code, or where the data ends; a code
// cut short by the end of the data ends decoding, and a literal run reaching past the end
// delivers only the pixels that are there. Never reads outside data[0, size).
void DecodeRle(const std::uint8_t* data, std::uint64_t size, bool nibbles, std::int64_t height,
               std::int64_t lastRow, RleReceiver& receiver);
