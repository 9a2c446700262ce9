// The GIF reader against giflib on the same files: palette (with the transparency rules) and every
// pixel index equal. Files come from giflib's encoder, from our own code streams, and from the
// public corpus when it is there.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "gif_test_support.h"
#include "support/skip.h"

namespace {

using giftest::AsOursShouldRead;
using giftest::Difference;
using giftest::Picture;
using giftest::ReadGiflib;
using giftest::ReadOurs;
using giftest::Rgb;

// Colours spread over the cube; no entry is pure white.
std::vector<Rgb> ColorTable(int count) {
    std::vector<Rgb> table;
    for (int i = 0; i < count; ++i) {
        // Each modulus is below 255, so no channel ever reaches 255.
        table.push_back({static_cast<BYTE>(i * 37 % 251), static_cast<BYTE>(i * 91 % 241),
                         static_cast<BYTE>(i * 173 % 239)});
    }
    return table;
}

void ExpectSameAsGiflib(const std::string& path, const std::string& name) {
    // Giflib must read the file whole, or there is nothing to compare. AsOursShouldRead then
    // applies the transparency rules to giflib's picture.
    const Picture giflib = ReadGiflib(path);
    ASSERT_EQ(giflib.result, 1) << name << ": giflib cannot read it";
    EXPECT_EQ(Difference(ReadOurs(path), AsOursShouldRead(giflib)), "") << name;
}

TEST(GifOracle, FilesFromGiflibsEncoder) {
    struct Case {
        const char* name;
        int width;
        int height;
        int colors;
        bool interlaced;
        int transparent;
        bool local;
    };
    // Sizes, depths and flags vary one at a time. The cases cover a transparent index beyond a
    // four-entry table and a 1 × 1 image.
    const Case cases[] = {
        {"1-bit", 33, 17, 2, false, -1, false},
        {"1-bit, interlaced, transparent", 33, 17, 2, true, 1, false},
        {"2-bit", 64, 48, 4, false, -1, false},
        {"2-bit, local table", 64, 48, 4, false, -1, true},
        {"2-bit, transparent beyond the table", 20, 10, 4, false, 9, false},
        {"4-bit, interlaced", 61, 47, 16, true, -1, false},
        {"8-bit", 320, 200, 256, false, -1, false},
        {"8-bit, interlaced, transparent", 320, 200, 256, true, 17, false},
        {"8-bit, local table, transparent 255", 199, 101, 256, false, 255, true},
        {"1 x 1", 1, 1, 2, false, -1, false},
        {"tall, interlaced", 3, 41, 4, true, 2, true},
    };
    for (const Case& c : cases) {
        giftest::GiflibImage image;
        image.width = c.width;
        image.height = c.height;
        image.interlaced = c.interlaced;
        image.transparent = c.transparent;
        (c.local ? image.localTable : image.globalTable) = ColorTable(c.colors);
        if (c.local)
            image.globalTable = giftest::GreyTable(4);
        image.pixels = giftest::NoisyPixels(c.width, c.height, c.colors, 17);
        const std::string path = giftest::TempPath("giflib.gif");
        ASSERT_TRUE(giftest::WriteGiflib(path, {image})) << c.name;
        // Giflib's own round trip is checked first, so a difference found below is in our reader.
        EXPECT_EQ(ReadGiflib(path).pixels, image.pixels) << c.name;
        ExpectSameAsGiflib(path, c.name);
        std::filesystem::remove(path);
    }
}

// Code streams that giflib's encoder does not write but that its decoder reads.
TEST(GifOracle, OwnCodeStreams) {
    struct Case {
        const char* name;
        int minCodeSize;
        int colors;
        giftest::LzwOptions options;
    };
    giftest::LzwOptions deferred;
    deferred.deferredClear = true;
    giftest::LzwOptions noLeadingClear;
    noLeadingClear.initialClear = false;
    giftest::LzwOptions frequentClears;
    frequentClears.clearAt = 77;
    // The last case declares code size 8 while using only four colours, so codes start at 9 bits
    // for values below 4.
    const Case cases[] = {
        {"full table without clear, 2-bit", 2, 4, deferred},
        {"full table without clear, 8-bit", 8, 256, deferred},
        {"no leading clear code", 4, 16, noLeadingClear},
        {"clear codes every few codes", 5, 32, frequentClears},
        {"8-bit code size for 4 colours", 8, 4, {}},
    };
    const int width = 211, height = 150;
    for (const Case& c : cases) {
        const std::vector<BYTE> pixels = giftest::NoisyPixels(width, height, c.colors, 23);
        const std::string path = giftest::TempPath("own.gif");
        giftest::WriteBytes(
            path, giftest::GifBuilder()
                      .Header(width, height, ColorTable(c.colors))
                      .Descriptor(width, height)
                      .Data(c.minCodeSize, giftest::LzwData(pixels, c.minCodeSize, c.options))
                      .Trailer()
                      .bytes);
        EXPECT_EQ(ReadGiflib(path).pixels, pixels) << c.name;
        ExpectSameAsGiflib(path, c.name);
        std::filesystem::remove(path);
    }
}

// A file cut inside its image data keeps at least the pixels giflib decodes from it (giflib drops
// a sub-block that the cut shortened, we keep its bytes), and they are giflib's.
TEST(GifOracle, CutOffFilesKeepWhatGiflibDecodes) {
    const int width = 120, height = 90;
    for (bool interlaced : {false, true}) {
        giftest::GiflibImage image;
        image.width = width;
        image.height = height;
        image.interlaced = interlaced;
        image.globalTable = ColorTable(16);
        image.pixels = giftest::NoisyPixels(width, height, 16, 29);
        const std::string path = giftest::TempPath("whole.gif");
        ASSERT_TRUE(giftest::WriteGiflib(path, {image}));
        const Picture whole = ReadGiflib(path);
        std::vector<BYTE> bytes(std::filesystem::file_size(path));
        std::FILE* file = std::fopen(path.c_str(), "rb");
        ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
        std::fclose(file);
        const std::vector<BYTE> stream =
            giftest::InStreamOrder(whole.pixels, width, height, interlaced);
        // 13 bytes of header and screen, 48 for sixteen entries, 10 for the descriptor and 1 for
        // the code size give the offset taken as the start of the sub-blocks.
        const std::size_t dataStart = 13 + 48 + 10 + 1;
        for (int percent = 5; percent < 100; percent += 9) {
            // Cuts at 5, 14, 23 and so on up to 95 percent of the data.
            const std::size_t cut = dataStart + (bytes.size() - dataStart) * percent / 100;
            const std::string cutPath = giftest::TempPath("cut.gif");
            giftest::WriteBytes(cutPath, {bytes.begin(), bytes.begin() + static_cast<long>(cut)});
            const Picture giflib = ReadGiflib(cutPath);
            const Picture ours = ReadOurs(cutPath);
            const int theirs = giftest::DecodedPrefix(
                giftest::InStreamOrder(giflib.pixels, width, height, interlaced), stream);
            const int kept = giftest::DecodedPrefix(
                giftest::InStreamOrder(ours.pixels, width, height, interlaced), stream);
            EXPECT_EQ(ours.result, 1) << percent << "%";
            // At 5 percent giflib may decode nothing; from 14 percent on it must decode some
            // pixels.
            EXPECT_GT(theirs, percent > 10 ? 0 : -1) << percent << "%";
            // Our reader keeps the bytes of a cut-short sub-block, so it may decode more than
            // giflib, never less.
            EXPECT_GE(kept, theirs) << percent << "%" << (interlaced ? ", interlaced" : "");
            std::filesystem::remove(cutPath);
        }
        std::filesystem::remove(path);
    }
}

// Good files (those giflib decodes whole) read to giflib's first image; bad ones are refused or
// read without fault.
TEST(GifOracle, Corpus) {
    const std::filesystem::path root = std::filesystem::path(SLIDORA_CORPUS_DIR) / "gif";
    // The corpus is optional, so the test is skipped rather than failed when it is absent.
    if (!std::filesystem::is_directory(root))
        SLIDORA_SKIP() << "no corpus at " << root;
    int good = 0, bad = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".gif")
            continue;
        const std::string path = entry.path().string();
        const std::string name = std::filesystem::relative(entry.path(), root).string();
        const Picture giflib = ReadGiflib(path);
        const Picture ours = ReadOurs(path);
        if (giflib.result != 1) {
            ++bad;
            // For a file giflib rejects, only consistency is asked: a block that was made must
            // hold exactly width × height pixels.
            if (ours.hasBlock) {
                EXPECT_EQ(ours.pixels.size(), static_cast<std::size_t>(ours.width) * ours.height)
                    << name;
            }
            continue;
        }
        ++good;
        EXPECT_EQ(Difference(ours, AsOursShouldRead(giflib)), "") << name;
    }
    std::printf("corpus: %d good, %d bad GIF files\n", good, bad);
    // At least one good file, so an empty or unreadable corpus cannot pass unnoticed.
    EXPECT_GT(good, 0);
}

}  // namespace
