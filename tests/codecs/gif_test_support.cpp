/*
 * Reads a GIF with the project's CGifImageImpl and with giflib into one Picture record, works out
 * from giflib's result what the project's reader should give, and names the first difference
 * between the two. Test GIFs are built by appending blocks to GifBuilder::bytes in call order, and
 * their image data comes from LzwCodes followed by PackCodes. That split lets tests control clear
 * codes, code widths and sub-block sizes. StreamRowOrder is shared by the giflib reader, the
 * giflib writer and InStreamOrder, so interlaced rows are placed the same way everywhere.
 * Temporary files all come from one folder held by TempPath.
 */
#include "gif_test_support.h"

#include <gif_lib.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "imagelib/codecs/gif_image.h"
#include "support/temp_folder.h"

namespace giftest {

namespace {

// The LZW table never holds more than 4096 codes, the count of 12-bit codes; LzwCodes and
// PackCodes both stop adding entries here.
constexpr int kMaxCodes = 4096;
constexpr Rgb kBlack = {0, 0, 0};
constexpr Rgb kWhite = {255, 255, 255};

// GIF stores 16-bit fields low byte first, so 300 becomes 0x2C then 0x01.
void PutWord(std::vector<BYTE>& out, int value) {
    out.push_back(static_cast<BYTE>(value & 0xFF));
    out.push_back(static_cast<BYTE>((value >> 8) & 0xFF));
}

bool Holds(const std::vector<Rgb>& palette, const Rgb& color) {
    for (const Rgb& entry : palette) {
        if (entry == color)
            return true;
    }
    return false;
}

// The map is padded to the power of two that TableBits gives, with zero (black) entries. For 5
// colours, TableBits returns 0x82, so 2 << 2 gives 8 entries. An empty table gives no map, which
// is how WriteGiflib leaves a table out.
ColorMapObject* MakeMap(const std::vector<Rgb>& table) {
    if (table.empty())
        return nullptr;
    std::vector<GifColorType> colors(std::size_t{2} << (TableBits(table.size()) & 7));
    for (std::size_t i = 0; i < table.size(); ++i) {
        colors[i] = GifColorType{table[i][0], table[i][1], table[i][2]};
    }
    return GifMakeMapObject(static_cast<int>(colors.size()), colors.data());
}

}  // namespace

// For height 10 and interlaced input, the passes give 0, 8 | 4 | 2, 6 | 1, 3, 5, 7, 9. Every row
// appears exactly once.
std::vector<int> StreamRowOrder(int height, bool interlaced) {
    std::vector<int> rows;
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            rows.push_back(y);
        return rows;
    }
    const int starts[] = {0, 4, 2, 1};
    const int steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        for (int y = starts[pass]; y < height; y += steps[pass])
            rows.push_back(y);
    }
    return rows;
}

// Only the fields of the image are copied, so this can also describe a failed read, whose result
// is kept as given.
Picture PictureOf(CImageImpl& image, int result) {
    Picture picture;
    picture.result = result;
    picture.hasBlock = image.lpbi != nullptr;
    picture.width = image.width;
    picture.height = image.height;
    picture.colorType = image.colorType;
    picture.transparent = image.transparentIndex;
    if (image.imagePalette) {
        for (int i = 0; i < image.imagePalette->GetEntryCount(); ++i) {
            Rgb entry{};
            image.imagePalette->GetEntry(i, &entry[0], &entry[1], &entry[2]);
            picture.palette.push_back(entry);
        }
    }
    // Pixels are taken only from 8-bit blocks. Rows are stored bottom-up with a stride of
    // effWidth, so top row y is read from stored row height - 1 - y, and any row padding is
    // dropped.
    if (picture.hasBlock && image.bits && image.depth == 8) {
        for (int y = 0; y < image.height; ++y) {
            const BYTE* row = image.bits + static_cast<std::size_t>(image.height - 1 - y) *
                                               static_cast<std::size_t>(image.effWidth);
            picture.pixels.insert(picture.pixels.end(), row, row + image.width);
        }
    }
    return picture;
}

Picture ReadOurs(const std::string& path) {
    CGifImageImpl image("");
    const int result = image.ReadFile(path.c_str());
    return PictureOf(image, result);
}

// The bytes pass through a uniquely named temporary file, which is removed once the read is done.
Picture ReadOurs(const std::vector<BYTE>& file) {
    const std::string path = TempPath("read.gif");
    WriteBytes(path, file);
    Picture picture = ReadOurs(path);
    std::filesystem::remove(path);
    return picture;
}

// Only the first image is decoded. Extensions before it are skipped, except that a graphic control
// block sets the transparent index. Any other record ends the walk, leaving result 0 and no block.
Picture ReadGiflib(const std::string& path) {
    Picture picture;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif)
        return picture;
    bool done = false;
    while (!done) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR)
            break;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
                break;
            // block[0] is the sub-block length and bit 0 of block[1] is the transparency flag. The
            // index sits at block[4], so at least four data bytes are needed.
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4 && (block[1] & 1)) {
                picture.transparent = block[4];
            }
            while (block) {
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
                    break;
            }
            // A block still set here means the sub-block walk failed part way, so the read stops.
            if (block)
                break;
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE)
            break;
        if (DGifGetImageDesc(gif) == GIF_ERROR)
            break;
        const GifImageDesc& desc = gif->Image;
        picture.width = desc.Width;
        picture.height = desc.Height;
        // A local colour table takes precedence over the global one.
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        if (map) {
            for (int i = 0; i < map->ColorCount; ++i) {
                const GifColorType& c = map->Colors[i];
                picture.palette.push_back({c.Red, c.Green, c.Blue});
            }
        }
        // The pixels are zeroed first, so lines that fail to decode stay 0, which is the shape
        // DecodedPrefix expects.
        picture.pixels.assign(static_cast<std::size_t>(desc.Width) * desc.Height, 0);
        bool complete = true;
        for (int y : StreamRowOrder(desc.Height, desc.Interlace)) {
            // A zero-width image has no lines to read, so DGifGetLine is not called for it.
            if (desc.Width == 0)
                break;
            // Lines arrive in stream order, and each one is written at its top-down row.
            if (DGifGetLine(gif, picture.pixels.data() + static_cast<std::size_t>(y) * desc.Width,
                            desc.Width) == GIF_ERROR) {
                complete = false;
                break;
            }
        }
        picture.result = complete ? 1 : 0;
        picture.hasBlock = complete;
        done = true;
    }
    DGifCloseFile(gif, &error);
    return picture;
}

std::vector<Rgb> TransparentPalette(const std::vector<Rgb>& table, int transparent) {
    std::vector<Rgb> palette(256, kWhite);
    std::copy(table.begin(), table.end(), palette.begin());
    const bool tableHasWhite = Holds(table, kWhite);
    palette[transparent] = kBlack;
    if (table.size() < 256) {
        std::fill(palette.begin() + static_cast<std::ptrdiff_t>(table.size()), palette.end(),
                  kWhite);
    } else if (!tableHasWhite) {
        // With a full table that has no white, the last entry is given up for white.
        palette[255] = kWhite;
    }
    if (!Holds(palette, kBlack))
        palette[transparent] = kBlack;
    if (!Holds(palette, kWhite))
        palette[transparent == 255 ? 254 : 255] = kWhite;
    return palette;
}

Picture AsOursShouldRead(const Picture& giflib) {
    Picture expected = giflib;
    // 3 is used for a palette image and 0 when no palette exists; the palette is rebuilt only when
    // giflib found a transparent index.
    expected.colorType = giflib.palette.empty() ? 0 : 3;
    if (giflib.transparent >= 0 && !giflib.palette.empty()) {
        expected.palette = TransparentPalette(giflib.palette, giflib.transparent);
    }
    return expected;
}

// Checks run in a fixed order and only the first mismatch is described. Pixels are compared only
// over their common length, so a count mismatch is reported only when that common part agrees.
std::string Difference(const Picture& ours, const Picture& expected) {
    std::ostringstream out;
    if (ours.result != expected.result)
        out << "result " << ours.result << " vs " << expected.result;
    else if (ours.hasBlock != expected.hasBlock)
        out << "block " << ours.hasBlock;
    else if (ours.width != expected.width || ours.height != expected.height) {
        out << "size " << ours.width << "x" << ours.height << " vs " << expected.width << "x"
            << expected.height;
    } else if (ours.transparent != expected.transparent) {
        out << "transparent " << ours.transparent << " vs " << expected.transparent;
    } else if (ours.palette.size() != expected.palette.size()) {
        out << "palette size " << ours.palette.size() << " vs " << expected.palette.size();
    } else if (ours.colorType != expected.colorType) {
        out << "colour type " << ours.colorType << " vs " << expected.colorType;
    } else {
        for (std::size_t i = 0; i < ours.palette.size(); ++i) {
            if (ours.palette[i] != expected.palette[i]) {
                out << "palette entry " << i;
                return out.str();
            }
        }
        for (std::size_t i = 0; i < ours.pixels.size() && i < expected.pixels.size(); ++i) {
            if (ours.pixels[i] != expected.pixels[i]) {
                out << "pixel (" << i % ours.width << ", " << i / ours.width << ") "
                    << int{ours.pixels[i]} << " vs " << int{expected.pixels[i]};
                return out.str();
            }
        }
        if (ours.pixels.size() != expected.pixels.size())
            out << "pixel count";
    }
    return out.str();
}

// Values depend only on the arguments, so a seed gives the same picture on every run; colors must
// be positive. Each pixel is (x / 7 + y / 5 + noise) mod colors, with noise from 0 to 2 taken from
// a linear congruential generator. Example: x 14, y 5, noise 1, 4 colours gives (2 + 1 + 1) % 4 =
// 0.
std::vector<BYTE> NoisyPixels(int width, int height, int colors, unsigned seed) {
    std::vector<BYTE> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    unsigned state = seed * 2654435761u + 1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            state = state * 1103515245u + 12345u;
            const int noise = static_cast<int>((state >> 16) % 3);
            const int level = (x / 7 + y / 5 + noise) % colors;
            pixels[static_cast<std::size_t>(y) * width + x] = static_cast<BYTE>(level);
        }
    }
    return pixels;
}

std::vector<Rgb> GreyTable(int count) {
    std::vector<Rgb> table;
    for (int i = 0; i < count; ++i) {
        // Levels are spread evenly with integer division: a count of 3 gives 0, 127, 255, and a
        // count of 1 gives a single black entry.
        const BYTE level = static_cast<BYTE>(count > 1 ? i * 255 / (count - 1) : 0);
        table.push_back({level, level, level});
    }
    return table;
}

std::vector<BYTE> InStreamOrder(const std::vector<BYTE>& pixels, int width, int height,
                                bool interlaced) {
    std::vector<BYTE> stream;
    for (int y : StreamRowOrder(height, interlaced)) {
        stream.insert(stream.end(), pixels.begin() + static_cast<std::ptrdiff_t>(y) * width,
                      pixels.begin() + static_cast<std::ptrdiff_t>(y + 1) * width);
    }
    return stream;
}

// Example: pixels {3, 1, 0, 0} against source {3, 1, 2, 5} gives 2. Pixels {3, 9, 0} give -1,
// since 9 is neither matching nor zero. A zero pixel that matches the source extends the prefix.
int DecodedPrefix(const std::vector<BYTE>& pixels, const std::vector<BYTE>& source) {
    std::size_t n = 0;
    while (n < pixels.size() && n < source.size() && pixels[n] == source[n])
        ++n;
    for (std::size_t i = n; i < pixels.size(); ++i) {
        if (pixels[i] != 0)
            return -1;
    }
    return static_cast<int>(n);
}

std::string TempPath(const std::string& name) {
    // Both statics are shared by all calls; the counter puts a fresh number in front of every
    // name, so repeated names never collide.
    static const TempFolder folder;  // removed with its files when the tests end
    static std::atomic<int> counter{0};
    return folder / (std::to_string(counter++) + "-" + name);
}

void WriteBytes(const std::string& path, const std::vector<BYTE>& bytes) {
    WriteFile(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

// On each miss the current string's code is emitted and string + byte gets the next free code.
// Example: minCodeSize 2 and pixels {1, 1, 1, 1} give clear 4, then 1, 6, 1, then end 5.
std::vector<int> LzwCodes(const std::vector<BYTE>& pixels, int minCodeSize,
                          const LzwOptions& options) {
    const int clearCode = 1 << minCodeSize;
    const int endCode = clearCode + 1;
    std::vector<int> codes;
    std::map<int, int> table;  // (prefix code << 8 | byte) → code
    int nextCode = clearCode + 2;
    auto reset = [&] {
        codes.push_back(clearCode);
        table.clear();
        nextCode = clearCode + 2;
    };
    if (options.initialClear)
        codes.push_back(clearCode);
    if (!pixels.empty()) {
        int current = pixels[0];
        for (std::size_t i = 1; i < pixels.size(); ++i) {
            // current is below 4096, so shifting it left by 8 leaves room for the byte without
            // overlap.
            const int key = current << 8 | pixels[i];
            const auto found = table.find(key);
            if (found != table.end()) {
                current = found->second;
                continue;
            }
            codes.push_back(current);
            current = pixels[i];
            if (nextCode < kMaxCodes)
                table[key] = nextCode++;
            const int limit = options.clearAt > 0 ? options.clearAt : kMaxCodes;
            // Reaching the limit emits a clear code and empties the table. With deferredClear, a
            // full table is kept, so later strings reuse existing codes only.
            if (nextCode >= limit && !(nextCode == kMaxCodes && options.deferredClear))
                reset();
        }
        codes.push_back(current);
    }
    if (options.endCode)
        codes.push_back(endCode);
    return codes;
}

// The width a decoder would use is tracked per code. A code written straight after a clear adds no
// entry. Each later code fills a slot, and once the next slot reaches 1 << width the width grows,
// up to 12. In the LzwCodes example, end code 5 is therefore written with 4 bits.
std::vector<BYTE> PackCodes(const std::vector<int>& codes, int minCodeSize) {
    const int clearCode = 1 << minCodeSize;
    const int endCode = clearCode + 1;
    int width = minCodeSize + 1;
    int slot = clearCode + 2;
    bool first = true;
    std::vector<BYTE> out;
    std::uint32_t bits = 0;
    int count = 0;
    for (int code : codes) {
        // Codes are masked to the current width. Fewer than 8 bits are pending before each code
        // and a code has at most 12 bits, so the 32-bit buffer never overflows.
        bits |= static_cast<std::uint32_t>(code & ((1 << width) - 1)) << count;
        count += width;
        while (count >= 8) {
            out.push_back(static_cast<BYTE>(bits));
            bits >>= 8;
            count -= 8;
        }
        if (code == clearCode) {
            width = minCodeSize + 1;
            slot = clearCode + 2;
            first = true;
        } else if (code == endCode) {
        } else if (first) {
            first = false;
        } else if (slot < kMaxCodes) {
            if (++slot >= (1 << width) && width < 12)
                ++width;
        }
    }
    // The final partial byte is flushed with its high bits zero.
    if (count > 0)
        out.push_back(static_cast<BYTE>(bits));
    return out;
}

std::vector<BYTE> LzwData(const std::vector<BYTE>& pixels, int minCodeSize,
                          const LzwOptions& options) {
    return PackCodes(LzwCodes(pixels, minCodeSize, options), minCodeSize);
}

// Bit 0x80 is the colour table flag. The low bits b give a table of 2 << b entries, the smallest
// that holds count: 0 to 2 entries give 0x80, 5 gives 0x82, and 256 gives 0x87.
int TableBits(std::size_t count) {
    int bits = 0;
    while ((std::size_t{2} << bits) < count)
        ++bits;
    return 0x80 | bits;
}

void GifBuilder::Table(const std::vector<Rgb>& table) {
    // Entries beyond the table are written as black up to the power-of-two size.
    const std::size_t size = std::size_t{2} << (TableBits(table.size()) & 7);
    for (std::size_t i = 0; i < size; ++i) {
        const Rgb entry = i < table.size() ? table[i] : Rgb{};
        bytes.insert(bytes.end(), entry.begin(), entry.end());
    }
}

GifBuilder& GifBuilder::Header(int width, int height, const std::vector<Rgb>& table,
                               const char* signature) {
    // Exactly six signature bytes are copied, so the string must hold at least six characters.
    bytes.insert(bytes.end(), signature, signature + 6);
    PutWord(bytes, width);
    PutWord(bytes, height);
    // Colour resolution and sort bits stay 0; only the table flag and size bits are set.
    bytes.push_back(static_cast<BYTE>(table.empty() ? 0 : TableBits(table.size())));
    bytes.push_back(0);  // background
    bytes.push_back(0);  // aspect ratio
    if (!table.empty())
        Table(table);
    return *this;
}

// blockSize changes only the declared length byte; four data bytes and a terminator follow either
// way. Bit 0 of the packed byte marks the transparent index.
GifBuilder& GifBuilder::GraphicControl(int transparent, int blockSize) {
    const BYTE packed = transparent >= 0 ? 1 : 0;
    const BYTE index = static_cast<BYTE>(transparent >= 0 ? transparent : 0);
    bytes.insert(bytes.end(), {0x21, 0xF9, static_cast<BYTE>(blockSize), packed, 0, 0, index, 0});
    return *this;
}

// Each sub-block is written after its length byte, and the extension ends with an empty sub-block.
GifBuilder& GifBuilder::Extension(int label, const std::vector<std::vector<BYTE>>& subBlocks) {
    bytes.push_back(0x21);
    bytes.push_back(static_cast<BYTE>(label));
    for (const auto& block : subBlocks) {
        bytes.push_back(static_cast<BYTE>(block.size()));
        bytes.insert(bytes.end(), block.begin(), block.end());
    }
    bytes.push_back(0);
    return *this;
}

GifBuilder& GifBuilder::Descriptor(int width, int height, bool interlaced,
                                   const std::vector<Rgb>& localTable) {
    bytes.push_back(0x2C);
    PutWord(bytes, 0);
    PutWord(bytes, 0);
    PutWord(bytes, width);
    PutWord(bytes, height);
    // 0x40 marks an interlaced image; the table bits add the local-table flag and size.
    int flags = interlaced ? 0x40 : 0;
    if (!localTable.empty())
        flags |= TableBits(localTable.size());
    bytes.push_back(static_cast<BYTE>(flags));
    if (!localTable.empty())
        Table(localTable);
    return *this;
}

// The data is cut into sub-blocks of blockSize bytes, so 600 bytes at 255 give 255, 255 and 90.
// Leaving out the terminator produces an unfinished image.
GifBuilder& GifBuilder::Data(int minCodeSize, const std::vector<BYTE>& data, std::size_t blockSize,
                             bool terminator) {
    bytes.push_back(static_cast<BYTE>(minCodeSize));
    for (std::size_t at = 0; at < data.size(); at += blockSize) {
        const std::size_t n = std::min(blockSize, data.size() - at);
        bytes.push_back(static_cast<BYTE>(n));
        bytes.insert(bytes.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                     data.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    if (terminator)
        bytes.push_back(0);
    return *this;
}

GifBuilder& GifBuilder::Bytes(const std::vector<BYTE>& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return *this;
}

GifBuilder& GifBuilder::Trailer() {
    bytes.push_back(0x3B);
    return *this;
}

// images must not be empty, because the screen takes its size and global table from the first
// image. Once a giflib call fails, later calls are skipped, but the file is always closed, and a
// failed close also returns false.
bool WriteGiflib(const std::string& path, const std::vector<GiflibImage>& images) {
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    if (!gif)
        return false;
    // Passing true selects GIF89, so the graphic control extension is allowed.
    EGifSetGifVersion(gif, true);
    const GiflibImage& first = images.front();
    ColorMapObject* global = MakeMap(first.globalTable);
    bool ok = EGifPutScreenDesc(gif, first.width, first.height, 8, 0, global) != GIF_ERROR;
    GifFreeMapObject(global);
    for (const GiflibImage& image : images) {
        if (!ok)
            break;
        if (image.transparent >= 0) {
            GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, image.transparent};
            GifByteType extension[4];
            const std::size_t length = EGifGCBToExtension(&gcb, extension);
            ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length),
                                  extension) != GIF_ERROR;
        }
        ColorMapObject* local = MakeMap(image.localTable);
        ok = ok && EGifPutImageDesc(gif, 0, 0, image.width, image.height, image.interlaced,
                                    local) != GIF_ERROR;
        GifFreeMapObject(local);
        // pixels must hold width × height entries, top row first. Rows are copied out in stream
        // order, because giflib takes lines in the order they are written.
        std::vector<GifPixelType> line(static_cast<std::size_t>(image.width));
        for (int y : StreamRowOrder(image.height, image.interlaced)) {
            if (!ok)
                break;
            std::copy_n(image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width,
                        image.width, line.begin());
            ok = EGifPutLine(gif, line.data(), image.width) != GIF_ERROR;
        }
    }
    if (EGifCloseFile(gif, &error) == GIF_ERROR)
        ok = false;
    return ok;
}

}  // namespace giftest
