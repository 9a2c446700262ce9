// ReadDateTaken on small files of each container: the date where it is, none without an Exif
// block, in another format, or in a file cut anywhere before the end of its Exif data.
#include "imagelib/picture_date.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "imagelib/byte_source.h"
#include "imagelib/codecs/exif_container.h"
#include "support/exif_block.h"
#include "support/exif_containers.h"
#include "support/temp_folder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The value every dated fixture must yield, matching the text that DatedBlock writes.
const DateTaken kDate{2019, 7, 14, 9, 5, 30};

// header false leaves out the block's Exif header; the "without Exif header" rows below need
// readers that accept both forms.
Bytes DatedBlock(bool header = true) {
    return ExifBlock().Texts({{0x9003, "2019:07:14 09:05:30"}}, header);
}

// The bytes are written to a file under the given name and read back by path, so the file name
// decides which container is tried.
std::optional<DateTaken> ReadAs(const TempFolder& folder, const std::string& name,
                                const Bytes& bytes) {
    const std::string path = folder / name;
    EXPECT_TRUE(WriteFile(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
    return ReadDateTaken(path.c_str());
}

// make wraps an Exif block in a container file. ContainerFile carries the bytes and exifEnd, the
// offset where the Exif data ends.
struct Container {
    const char* name;
    const char* fileName;
    std::function<ContainerFile(const Bytes&)> make;
};

const Container kContainers[] = {
    {"JPEG", "a.jpg", JpegWithExif},
    {"JPEG named .JPEG", "a.JPEG", JpegWithExif},
    {"WebP", "a.webp", WebpWithExif},
    {"WebP without Exif header", "a.webp",
     [](const Bytes&) { return WebpWithExif(DatedBlock(false)); }},
    {"WebP with an odd-sized block", "a.webp",
     [](const Bytes& exif) {
         // A trailing zero byte changes the block's length by one, and the date must still be
         // found.
         Bytes odd = exif;
         odd.push_back(0);
         return WebpWithExif(odd);
     }},
    {"HEIC", "a.heic", [](const Bytes& exif) { return HeifWithExif(exif); }},
    {"HEIC without Exif header", "a.heic",
     [](const Bytes&) { return HeifWithExif(DatedBlock(false)); }},
    {"AVIF with 64-bit sizes", "a.avif",
     [](const Bytes& exif) { return HeifWithExif(exif, true); }},
};

TEST(ReadDateTaken, FindsTheDateInEachContainer) {
    const TempFolder folder;
    for (const Container& c : kContainers) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadAs(folder, c.fileName, c.make(DatedBlock()).bytes), kDate);
    }
}

TEST(ReadDateTaken, NoDateWithoutAnExifBlock) {
    const TempFolder folder;
    for (const Container& c : kContainers) {
        SCOPED_TRACE(c.name);
        // The two that build their own block stand for their containers with a date anyway.
        if (std::string_view(c.name).find("without Exif header") != std::string_view::npos)
            continue;
        // Neither an empty block nor one holding only an orientation tag yields a date.
        EXPECT_EQ(ReadAs(folder, c.fileName, c.make({}).bytes), std::nullopt);
        EXPECT_EQ(ReadAs(folder, c.fileName, c.make(ExifBlock().Orientation(6)).bytes),
                  std::nullopt);
    }
}

// Every cut before the end of the Exif data gives no date, and none reads outside the file.
TEST(ReadDateTaken, TruncatedFilesGiveNoDate) {
    const TempFolder folder;
    for (const Container& c : kContainers) {
        SCOPED_TRACE(c.name);
        const ContainerFile file = c.make(DatedBlock());
        // exifEnd must be positive, or the cut loop would test nothing.
        ASSERT_GT(file.exifEnd, 0u);
        for (std::size_t size = 0; size < file.exifEnd; ++size) {
            // Every prefix shorter than exifEnd, starting from the empty file.
            const Bytes cut(file.bytes.begin(), file.bytes.begin() + size);
            EXPECT_EQ(ReadAs(folder, c.fileName, cut), std::nullopt) << "cut at " << size;
        }
    }
}

TEST(ReadDateTaken, OtherFormatsAndNamesGiveNoDate) {
    const TempFolder folder;
    const Bytes jpeg = JpegWithExif(DatedBlock()).bytes;
    for (const char* name : {"a.png", "a.gif", "a.bmp", "a.xpm", "a.txt", "noextension"}) {
        SCOPED_TRACE(name);
        // The reader goes by extension, so valid JPEG bytes under these names give no date.
        EXPECT_EQ(ReadAs(folder, name, jpeg), std::nullopt);
    }
    // A file of one container named as another.
    EXPECT_EQ(ReadAs(folder, "a.webp", jpeg), std::nullopt);
    EXPECT_EQ(ReadAs(folder, "a.heic", WebpWithExif(DatedBlock()).bytes), std::nullopt);
    // A missing file and a directory path both give no date.
    EXPECT_EQ(ReadDateTaken((folder / "missing.jpg").c_str()), std::nullopt);
    EXPECT_EQ(ReadDateTaken(folder.Path().c_str()), std::nullopt);
}

// The finders on damaged structure, in memory: each lie is refused before any read it names.
TEST(ExifContainer, DamagedStructureGivesNoBlock) {
    using Finder = Bytes (*)(ByteSource&);
    // Returns a copy of the bytes with the patch written from offset at. at() throws if the patch
    // runs past the end, so every offset must lie inside the fixture.
    auto patched = [](ContainerFile file, std::size_t at, std::vector<std::uint8_t> bytes) {
        for (std::size_t i = 0; i < bytes.size(); ++i)
            file.bytes.at(at + i) = bytes[i];
        return file.bytes;
    };
    const ContainerFile jpeg = JpegWithExif(DatedBlock());
    const ContainerFile webp = WebpWithExif(DatedBlock());
    const ContainerFile heif = HeifWithExif(DatedBlock());
    const ContainerFile heifLarge = HeifWithExif(DatedBlock(), true);
    // In the HEIF fixture: ftyp (24 bytes), then meta's size at 24 and its full-box header at 32.
    struct Case {
        const char* name;
        Finder find;
        Bytes bytes;
    };
    const Case cases[] = {
        {"JPEG without SOI", JpegExifBlock, patched(jpeg, 0, {0x00})},
        {"JPEG segment length 1", JpegExifBlock, patched(jpeg, 4, {0x00, 0x01})},
        {"JPEG stray byte between markers", JpegExifBlock, patched(jpeg, 20, {0x00})},
        {"JPEG scan before the Exif marker", JpegExifBlock, patched(jpeg, 3, {0xDA})},
        {"WebP not RIFF", WebpExifBlock, patched(webp, 0, {'R', 'I', 'F', 'X'})},
        {"WebP chunk past the RIFF end", WebpExifBlock,
         patched(webp, 16, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"WebP RIFF size short of EXIF", WebpExifBlock, patched(webp, 4, {40, 0, 0, 0})},
        {"HEIF without ftyp first", HeifExifBlock, patched(heif, 4, {'f', 'r', 'e', 'e'})},
        {"HEIF meta past the end", HeifExifBlock, patched(heif, 24, {0x7F, 0xFF, 0xFF, 0xFF})},
        {"HEIF meta smaller than its header", HeifExifBlock, patched(heif, 24, {0, 0, 0, 7})},
        {"HEIF 64-bit meta size past the end", HeifExifBlock,
         patched(heifLarge, 32, {0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"HEIF 64-bit meta size of 2^64 - 1", HeifExifBlock,
         patched(heifLarge, 32, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
    };
    // Each finder reads the patched bytes through a MemoryByteSource and must return an empty
    // block. The all-ones 64-bit size requires refusal even where adding it to an offset would
    // wrap around.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryByteSource source(c.bytes.data(), c.bytes.size());
        EXPECT_TRUE(c.find(source).empty());
    }
}

}  // namespace
