// The orientation parser against Exif blocks built entry by entry, the damaged ones included.
#include "imagelib/codecs/exif_orientation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/exif_block.h"

namespace {

// Hands the built block and its size to the parser, which answers with the orientation code as an
// int.
int Parse(const std::vector<std::uint8_t>& data) {
    return ExifOrientation(data.data(), data.size());
}

TEST(ExifOrientation, ReadsEveryCodeInBothByteOrders) {
    for (const bool bigEndian : {false, true}) {
        // Each of the codes 1 to 8 is read back unchanged in both orders. The damaged-block test
        // shows that 0, 9 and 65535 are not.
        for (int code = 1; code <= 8; ++code) {
            SCOPED_TRACE(std::to_string(code) + (bigEndian ? " big-endian" : " little-endian"));
            EXPECT_EQ(Parse(ExifBlock(bigEndian).Orientation(code)), code);
        }
    }
}

TEST(ExifOrientation, FindsTheTagAmongOthers) {
    // A LONG-typed width and a four-count entry come before the orientation, whose fields other
    // than its value are ExifEntry's defaults. So the search must step over entries of other tags
    // and types.
    const ExifEntry width{.tag = 0x0100, .type = 4, .value = 4000};
    const ExifEntry make{.tag = 0x010F, .type = 2, .count = 4, .value = 0};
    const ExifEntry orientation{.value = 6};
    for (const bool bigEndian : {false, true}) {
        EXPECT_EQ(Parse(ExifBlock(bigEndian).Build({width, make, orientation})), 6);
    }
}

// Whatever is wrong, the answer is "upright", and nothing outside the block is read (the
// sanitizer builds would see it).
TEST(ExifOrientation, DamagedOrForeignBlocksMeanUpright) {
    const ExifBlock little;
    std::vector<std::uint8_t> noHeader = little.Orientation(6);
    noHeader[0] = 'e';
    std::vector<std::uint8_t> badOrder = little.Orientation(6);
    badOrder[7] = 'M';  // "IM"
    std::vector<std::uint8_t> no42 = little.Orientation(6);
    // Byte 8 is the low byte of the 42 that follows a little-endian byte order; 43 breaks it.
    no42[8] = 43;
    std::vector<std::uint8_t> cutInEntry = little.Orientation(6);
    // Keeps the 6 header bytes, the 8-byte TIFF header and the 2-byte entry count, then only 9
    // bytes of the first entry.
    cutInEntry.resize(6 + 8 + 2 + 9);
    const std::vector<std::uint8_t> xmp = {'h', 't', 't', 'p', ':', '/', '/', 'n', 's'};

    struct Case {
        const char* name;
        std::vector<std::uint8_t> data;
    };
    // Going by the case names, Build's second argument claims an entry count and its third a
    // directory offset. 0xFFFFFFFF checks that adding to the offset cannot wrap back into the
    // block.
    const Case cases[] = {
        {"empty", {}},
        {"only the header", {'E', 'x', 'i', 'f', 0, 0}},
        {"another APP1 block", xmp},
        {"no Exif header", noHeader},
        {"no byte order", badOrder},
        {"no 42", no42},
        {"directory past the end", little.Build({ExifEntry{.value = 6}}, -1, 4000)},
        {"directory at the largest offset", little.Build({ExifEntry{.value = 6}}, -1, 0xFFFFFFFF)},
        {"entry cut off", cutInEntry},
        {"count beyond the entries, tag missing", little.Build({ExifEntry{.tag = 1}}, 0xFFFF)},
        {"no entries", little.Build({})},
        {"orientation as LONG", little.Build({ExifEntry{.type = 4, .value = 6}})},
        {"orientation with two values", little.Build({ExifEntry{.count = 2, .value = 6}})},
        {"orientation 0", little.Orientation(0)},
        {"orientation 9", little.Orientation(9)},
        {"orientation 65535", little.Orientation(0xFFFF)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Parse(c.data), EXIF_ORIENTATION_UPRIGHT);
    }
    EXPECT_EQ(ExifOrientation(nullptr, 100), EXIF_ORIENTATION_UPRIGHT);
}

// A count larger than the block holds still finds an entry that is whole.
TEST(ExifOrientation, EntriesWithinTheBlockCountWhenTheCountLies) {
    // The claimed count of 1000 far exceeds the two entries, yet the second, whole entry still
    // gives 8.
    EXPECT_EQ(Parse(ExifBlock().Build({ExifEntry{.tag = 1}, ExifEntry{.value = 8}}, 1000)), 8);
}

}  // namespace
