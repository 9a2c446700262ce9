// The date parser against Exif blocks built entry by entry: which tag counts, the damaged blocks,
// and the texts that are no real date.
#include "imagelib/codecs/exif_date.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "support/exif_block.h"

namespace {

// The two tags the parser reads: a valid original date is preferred and the digitized one is the
// fallback, as the first test's cases show.
constexpr std::uint16_t kOriginal = 0x9003;
constexpr std::uint16_t kDigitized = 0x9004;

// Passes a whole built block to the parser, with the block's own size as the only bound.
std::optional<DateTaken> Parse(const std::vector<std::uint8_t>& data) {
    return ExifDateTaken(data.data(), data.size());
}

TEST(ExifDate, TakesTheOriginalDateElseTheDigitizedOne) {
    const DateTaken original{2019, 7, 14, 9, 5, 30};
    const DateTaken digitized{2020, 2, 29, 23, 59, 59};
    struct Case {
        const char* name;
        std::vector<ExifText> texts;
        std::optional<DateTaken> date;
    };
    // In "both" the digitized entry comes first in the block, so the original wins by its tag and
    // not by its position. A bad original (month 13) falls back to the digitized date rather than
    // giving none, and a block whose only entry has another tag gives no date.
    const Case cases[] = {
        {"both",
         {{kDigitized, "2020:02:29 23:59:59"}, {kOriginal, "2019:07:14 09:05:30"}},
         original},
        {"only the digitized", {{kDigitized, "2020:02:29 23:59:59"}}, digitized},
        {"a bad original",
         {{kOriginal, "2019:13:14 09:05:30"}, {kDigitized, "2020:02:29 23:59:59"}},
         digitized},
        {"neither", {{0x9000, "0230"}}, std::nullopt},
        {"no Exif directory entries", {}, std::nullopt},
    };
    // Each case runs in both byte orders and with and without the leading header, 2 × 2 × 5 = 20
    // runs. The parser must accept either start and read offsets and counts in the block's own
    // order.
    for (const bool bigEndian : {false, true}) {
        for (const bool header : {true, false}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.name) + (bigEndian ? " big-endian" : " little-endian") +
                             (header ? "" : " without header"));
                EXPECT_EQ(Parse(ExifBlock(bigEndian).Texts(c.texts, header)), c.date);
            }
        }
    }
}

TEST(ExifDate, OnlyRealDatesCount) {
    struct Case {
        const char* text;
        std::optional<DateTaken> date;
    };
    // The rejected texts cover month and day ranges, the leap rules (2000 is leap as a multiple of
    // 400, 1900 is not as a multiple of 100 only), hours up to 23 and minutes and seconds up to
    // 59. They also cover the exact layout: four-digit year, colons, one space, two digits per
    // field, no sign, no suffix and no missing time.
    const Case cases[] = {
        {"2019:07:14 09:05:30", DateTaken{2019, 7, 14, 9, 5, 30}},
        {"2000:02:29 00:00:00", DateTaken{2000, 2, 29, 0, 0, 0}},
        {"0001:01:01 00:00:00", DateTaken{1, 1, 1, 0, 0, 0}},
        {"0000:00:00 00:00:00", std::nullopt},
        {"                   ", std::nullopt},
        {"    :  :     :  :  ", std::nullopt},
        {"2019:13:01 00:00:00", std::nullopt},
        {"2019:00:10 00:00:00", std::nullopt},
        {"2019:02:30 00:00:00", std::nullopt},
        {"1900:02:29 00:00:00", std::nullopt},
        {"2019:04:31 00:00:00", std::nullopt},
        {"2019:07:14 24:00:00", std::nullopt},
        {"2019:07:14 12:60:00", std::nullopt},
        {"2019:07:14 12:00:60", std::nullopt},
        {"2019-07-14 09:05:30", std::nullopt},
        {"2019:07:14T09:05:30", std::nullopt},
        {"2019:7:14 09:05:30 ", std::nullopt},
        {"+019:07:14 09:05:30", std::nullopt},
        {"2019:07:14", std::nullopt},
        {"2019:07:14 09:05:30Z", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each text is the only original-date entry of a little-endian block, so a rejected text
        // has no fallback and must give no date.
        EXPECT_EQ(Parse(ExifBlock().Texts({{kOriginal, c.text}})), c.date);
    }
}

// Whatever lies, there is no date, and nothing outside the block is read (the sanitizer builds
// would see it).
TEST(ExifDate, DamagedBlocksGiveNoDate) {
    const std::string date = "2019:07:14 09:05:30";
    const ExifBlock little;
    std::vector<std::uint8_t> cut = little.Texts({{kOriginal, date}});
    // Dropping the last 5 bytes cuts off the end of the block, where the case name places the date
    // text.
    cut.resize(cut.size() - 5);
    std::vector<std::uint8_t> unterminated = little.Texts({{kOriginal, date, 20}});
    // The declared count of 20 leaves room for a NUL. Overwriting the last byte with a space
    // removes it while the count still claims it.
    unterminated.back() = ' ';
    std::vector<std::uint8_t> badOrder = little.Texts({{kOriginal, date}});
    // Index 7 is the second byte-order letter after the 6-byte header, so the block starts "IM",
    // which is neither order.
    badOrder[7] = 'M';
    struct Case {
        const char* name;
        std::vector<std::uint8_t> data;
    };
    // Going by the case names, an ExifText's third field is the count, its fourth the text offset
    // and its fifth the type; std::nullopt keeps the builder's own value. The 0xFFFFFFF0 offset
    // and the 2^32 - 1 count are values where adding a length in 32 bits would wrap.
    const Case cases[] = {
        {"empty", {}},
        {"only the header", {'E', 'x', 'i', 'f', 0, 0}},
        {"no byte order", badOrder},
        {"Exif directory past the end", little.Texts({{kOriginal, date}}, true, 5000)},
        {"Exif directory at its last byte", little.Texts({{kOriginal, date}}, true, 63)},
        {"Exif directory pointing at itself", little.Texts({{kOriginal, date}}, true, 8)},
        {"text past the end", little.Texts({{kOriginal, date, std::nullopt, 4000}})},
        {"text offset wrapping", little.Texts({{kOriginal, date, std::nullopt, 0xFFFFFFF0}})},
        {"count too large", little.Texts({{kOriginal, date, 200}})},
        {"count of 2^32 - 1", little.Texts({{kOriginal, date, 0xFFFFFFFF}})},
        {"count too small", little.Texts({{kOriginal, date, 10}})},
        {"not ASCII", little.Texts({{kOriginal, date, std::nullopt, std::nullopt, 7}})},
        {"unknown type", little.Texts({{kOriginal, date, std::nullopt, std::nullopt, 99}})},
        {"text cut off", cut},
        {"no closing NUL", unterminated},
        {"orientation block only", little.Orientation(6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Parse(c.data), std::nullopt);
    }
    // A null pointer with a nonzero size also gives no date.
    EXPECT_EQ(ExifDateTaken(nullptr, 10), std::nullopt);
}

// A date text of its exact length, with no NUL: the count 19 some writers give.
TEST(ExifDate, TakesATextWithoutItsNul) {
    // Count 19 is accepted here, while count 20 with its last byte a space fails above. So a count
    // equal to the text length needs no terminator, but a longer one must end in NUL.
    std::vector<std::uint8_t> data = ExifBlock().Texts({{kOriginal, "2019:07:14 09:05:30", 19}});
    EXPECT_EQ(Parse(data), (DateTaken{2019, 7, 14, 9, 5, 30}));
}

TEST(Calendar, DaysOfWeekAndMonths) {
    struct Case {
        DateTaken date;
        int weekday;
    };
    // Weekdays count from 0 on Sunday: 2019-07-14 and 2023-12-31 are Sundays (0) and 1970-01-01 is
    // a Thursday (4). The pairs around the end of February in 1900, 2000 and 2100 check the
    // century leap rules. 0001-01-01 and 9999-12-31 check the ends of the four-digit range.
    const Case cases[] = {
        {{2019, 7, 14}, 0}, {{2000, 2, 29}, 2},  {{2000, 3, 1}, 3},   {{1900, 2, 28}, 3},
        {{1900, 3, 1}, 4},  {{2100, 3, 1}, 1},   {{2024, 2, 29}, 4},  {{1970, 1, 1}, 4},
        {{1, 1, 1}, 1},     {{9999, 12, 31}, 5}, {{2023, 12, 31}, 0}, {{2024, 1, 1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.date.year) + "-" + std::to_string(c.date.month) + "-" +
                     std::to_string(c.date.day));
        EXPECT_EQ(DayOfWeek(c.date), c.weekday);
    }
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
    EXPECT_EQ(DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DaysInMonth(2023, 2), 28);
    EXPECT_EQ(DaysInMonth(2023, 12), 31);
    // A month outside 1 to 12 gives 0 days.
    EXPECT_EQ(DaysInMonth(2023, 13), 0);
}

}  // namespace
