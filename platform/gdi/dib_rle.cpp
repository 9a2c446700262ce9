/*
 * Decodes BI_RLE8 or BI_RLE4 code pairs in order while keeping a cursor of column x and memory row
 * y, hands each run to the receiver as an RleSpan, and calls RowDone whenever the cursor leaves a
 * row. Rows are finished in increasing order.
 */
#include "platform/gdi/dib_rle.h"

#include <algorithm>

namespace {

constexpr std::uint8_t kEscape = 0;
constexpr std::uint8_t kEndOfLine = 0;
constexpr std::uint8_t kEndOfBitmap = 1;
constexpr std::uint8_t kDelta = 2;

}  // namespace

void DecodeRle(const std::uint8_t* data, std::uint64_t size, bool nibbles, std::int64_t height,
               std::int64_t lastRow, RleReceiver& receiver) {
    // Rows past lastRow are never walked: with height 100 and lastRow 40, only rows 0 to 40 are
    // decoded.
    const std::int64_t rows = std::min(height, lastRow + 1);
    std::uint64_t pos = 0;
    std::int64_t x = 0;
    std::int64_t y = 0;
    // pos never passes size, so the unsigned difference cannot wrap; a single trailing byte ends
    // decoding.
    while (y < rows && size - pos >= 2) {
        const std::uint8_t count = data[pos];
        const std::uint8_t code = data[pos + 1];
        pos += 2;
        RleSpan span;
        span.row = y;
        span.x = x;
        span.nibbles = nibbles;
        if (count != kEscape) {
            span.count = count;
            // An encoded RLE4 run alternates the byte's high and low nibble, starting with the
            // high one.
            span.first = nibbles ? code >> 4 : code;
            span.second = nibbles ? code & 0x0F : code;
            receiver.Span(span);
            x += count;
            continue;
        }
        if (code == kEndOfLine) {
            receiver.RowDone(y);
            ++y;
            x = 0;
        } else if (code == kEndOfBitmap) {
            break;
        } else if (code == kDelta) {
            if (size - pos < 2)
                break;
            const std::uint8_t dx = data[pos];
            const std::uint8_t dy = data[pos + 1];
            pos += 2;
            // A delta that stays on the row only moves x; one that moves down finishes the current
            // row first so its pixels are drawn.
            if (dy > 0)
                receiver.RowDone(y);
            x += dx;
            y += dy;
        } else {
            // A literal run of `code` indices, padded to a whole number of 16-bit words.
            const std::uint64_t bytes = nibbles ? (code + 1u) / 2 : code;
            const std::uint64_t available = std::min<std::uint64_t>(bytes, size - pos);
            span.literal = true;
            span.data = data + pos;
            // Only the indices actually present are delivered: an RLE4 literal of 5 needs 3 bytes,
            // and with only 2 left its count becomes min(5, 4) = 4.
            span.count = nibbles ? std::min<std::int64_t>(code, 2 * available) : available;
            if (span.count > 0)
                receiver.Span(span);
            x += code;
            if (available < bytes)
                break;
            // Literal bytes are padded to an even count (3 bytes advance 4), clamped so pos stays
            // at or below size.
            pos += std::min<std::uint64_t>((bytes + 1) & ~std::uint64_t{1}, size - pos);
        }
    }
    // The row the codes stopped in, by end of bitmap, end of data or a cut-short code, still gets
    // its pending pixels drawn.
    if (y < rows)
        receiver.RowDone(y);
}
