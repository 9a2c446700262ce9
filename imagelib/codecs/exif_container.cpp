#include "imagelib/codecs/exif_container.h"

#include <array>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>

#include "imagelib/byte_source.h"
#include "imagelib/codecs/tiff_directory.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A damaged file could hold markers or chunks without end; real files hold a few, or one chunk
// per frame of an animation.
constexpr int kMaxJpegSteps = 4096;
constexpr int kMaxWebpChunks = 1 << 16;
constexpr int kMaxTopLevelBoxes = 1024;
// The meta box holds the item table, not the pictures: a few KiB, more for a tiled picture.
constexpr std::uint64_t kMaxMetaBox = std::uint64_t{4} << 20;

bool ReadExactly(ByteSource& file, void* buffer, std::size_t count) {
    return file.Read(buffer, count) == count;
}

// count bytes from the current position, or none when the file ends before.
std::optional<Bytes> ReadBytes(ByteSource& file, std::size_t count) {
    Bytes bytes(count);
    if (!ReadExactly(file, bytes.data(), count))
        return std::nullopt;
    return bytes;
}

std::uint32_t LittleEndian32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}

// ---- JPEG

constexpr std::uint8_t kStartOfScan = 0xDA;
constexpr std::uint8_t kEndOfImage = 0xD9;
constexpr std::uint8_t kApp1 = 0xE1;

// Markers that stand alone, without a length: TEM and the restart markers.
bool IsStandaloneMarker(std::uint8_t marker) {
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

}  // namespace

Bytes JpegExifBlock(ByteSource& file) {
    std::uint8_t start[2];
    if (!file.Seek(0) || !ReadExactly(file, start, 2) || start[0] != 0xFF || start[1] != 0xD8)
        return {};
    std::uint8_t byte = 0;
    for (int step = 0; step < kMaxJpegSteps; ++step) {
        if (!ReadExactly(file, &byte, 1) || byte != 0xFF)
            return {};
        // Fill bytes: any number of 0xFF before the marker's code, each a step of its own.
        while (byte == 0xFF && step++ < kMaxJpegSteps) {
            if (!ReadExactly(file, &byte, 1))
                return {};
        }
        if (byte == 0xFF || byte == kStartOfScan || byte == kEndOfImage)
            return {};
        if (IsStandaloneMarker(byte))
            continue;
        std::uint8_t length[2];
        if (!ReadExactly(file, length, 2))
            return {};
        const std::size_t size = (std::size_t{length[0]} << 8 | length[1]);
        if (size < 2)
            return {};
        const std::size_t payload = size - 2;
        if (byte != kApp1) {
            if (!file.Seek(file.Tell() + payload))
                return {};
            continue;
        }
        std::optional<Bytes> data = ReadBytes(file, payload);
        if (!data)
            return {};
        if (StartsWithExifHeader(*data))
            return std::move(*data);
    }
    return {};
}

Bytes WebpExifBlock(ByteSource& file) {
    std::uint8_t header[12];
    if (!file.Seek(0) || !ReadExactly(file, header, sizeof header) ||
        std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WEBP", 4) != 0)
        return {};
    const std::uint64_t end =
        std::min<std::uint64_t>(8 + std::uint64_t{LittleEndian32(header + 4)}, file.Size());
    std::uint64_t position = sizeof header;
    for (int chunk = 0; chunk < kMaxWebpChunks && end - position >= 8; ++chunk) {
        std::uint8_t chunkHeader[8];
        if (!file.Seek(position) || !ReadExactly(file, chunkHeader, sizeof chunkHeader))
            return {};
        const std::uint64_t size = LittleEndian32(chunkHeader + 4);
        const std::uint64_t data = position + 8;
        if (size > end - data)
            return {};
        if (std::memcmp(chunkHeader, "EXIF", 4) == 0) {
            if (size > MAX_EXIF_BLOCK)
                return {};
            return ReadBytes(file, static_cast<std::size_t>(size)).value_or(Bytes{});
        }
        position = data + size + (size & 1);  // chunks are padded to an even size
        if (position > end)
            return {};
    }
    return {};
}

namespace {

// ---- HEIF

// Big-endian reads from a span that never pass its end: a read past it gives 0 and marks the
// cursor failed, so that a caller checks once after a group of reads.
class BoxCursor {
public:
    explicit BoxCursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool Ok() const { return ok_; }
    std::size_t Remaining() const { return bytes_.size() - at_; }

    std::uint64_t Number(std::size_t size) {
        if (size > Remaining()) {
            ok_ = false;
            at_ = bytes_.size();
            return 0;
        }
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < size; ++i)
            value = value << 8 | bytes_[at_ + i];
        at_ += size;
        return value;
    }
    std::uint32_t U8() { return static_cast<std::uint32_t>(Number(1)); }
    std::uint32_t U16() { return static_cast<std::uint32_t>(Number(2)); }
    std::uint32_t U32() { return static_cast<std::uint32_t>(Number(4)); }
    // The next `size` bytes; empty and failed when fewer remain.
    std::span<const std::uint8_t> Take(std::uint64_t size) {
        if (size > Remaining()) {
            ok_ = false;
            at_ = bytes_.size();
            return {};
        }
        const auto taken = bytes_.subspan(at_, static_cast<std::size_t>(size));
        at_ += static_cast<std::size_t>(size);
        return taken;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

using FourCc = std::array<char, 4>;

FourCc TypeOf(std::span<const std::uint8_t> bytes) {
    return {static_cast<char>(bytes[0]), static_cast<char>(bytes[1]), static_cast<char>(bytes[2]),
            static_cast<char>(bytes[3])};
}

bool Is(const FourCc& type, std::string_view name) {
    return std::string_view(type.data(), type.size()) == name;
}

struct Box {
    FourCc type{};
    std::span<const std::uint8_t> payload;
};

// The next box of a span; none at its end or when the box is damaged. A box's size counts its
// header; 1 means a 64-bit size follows, 0 that the box runs to the end.
std::optional<Box> NextBox(BoxCursor& cursor) {
    if (cursor.Remaining() < 8)
        return std::nullopt;
    std::uint64_t size = cursor.U32();
    const FourCc type = TypeOf(cursor.Take(4));
    std::uint64_t header = 8;
    if (size == 1) {
        size = cursor.Number(8);
        header = 16;
    } else if (size == 0) {
        size = header + cursor.Remaining();
    }
    if (!cursor.Ok() || size < header)
        return std::nullopt;
    const std::span<const std::uint8_t> payload = cursor.Take(size - header);
    if (!cursor.Ok())
        return std::nullopt;
    return Box{type, payload};
}

// The id of the first item of type "Exif" in the item information box.
std::optional<std::uint32_t> ExifItemId(std::span<const std::uint8_t> iinf) {
    BoxCursor cursor(iinf);
    const std::uint32_t version = cursor.U8();
    cursor.Take(3);
    cursor.Number(version == 0 ? 2 : 4);  // the entry count: the boxes themselves tell
    if (!cursor.Ok())
        return std::nullopt;
    while (const std::optional<Box> box = NextBox(cursor)) {
        if (!Is(box->type, "infe"))
            continue;
        BoxCursor entry(box->payload);
        const std::uint32_t entryVersion = entry.U8();
        entry.Take(3);
        if (entryVersion < 2)  // older entries carry no item type
            continue;
        const std::uint32_t id = entryVersion == 2 ? entry.U16() : entry.U32();
        entry.U16();  // protection index
        const std::span<const std::uint8_t> itemType = entry.Take(4);
        if (entry.Ok() && Is(TypeOf(itemType), "Exif"))
            return id;
    }
    return std::nullopt;
}

struct Extent {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;  // 0: to the end of the file
};

// The extents of the item in the file, from the item location box; none when the item is not
// there, lies elsewhere than in this file's bytes, or the box is damaged.
std::optional<std::vector<Extent>> ItemExtents(std::span<const std::uint8_t> iloc,
                                               std::uint32_t item) {
    BoxCursor cursor(iloc);
    const std::uint32_t version = cursor.U8();
    cursor.Take(3);
    const std::uint32_t sizes = cursor.U8();
    const std::uint32_t moreSizes = cursor.U8();
    const std::size_t offsetSize = sizes >> 4;
    const std::size_t lengthSize = sizes & 0xF;
    const std::size_t baseOffsetSize = moreSizes >> 4;
    const std::size_t indexSize = version >= 1 ? moreSizes & 0xF : 0;
    for (const std::size_t size : {offsetSize, lengthSize, baseOffsetSize, indexSize}) {
        if (size != 0 && size != 4 && size != 8)
            return std::nullopt;
    }
    if (version > 2 || !cursor.Ok())
        return std::nullopt;
    const std::uint32_t count = version < 2 ? cursor.U16() : cursor.U32();
    const std::size_t extentSize = indexSize + offsetSize + lengthSize;
    for (std::uint32_t i = 0; i < count && cursor.Ok(); ++i) {
        const std::uint32_t id = version < 2 ? cursor.U16() : cursor.U32();
        const std::uint32_t method = version >= 1 ? cursor.U16() & 0xF : 0;
        const std::uint32_t dataReference = cursor.U16();
        const std::uint64_t base = cursor.Number(baseOffsetSize);
        const std::uint32_t extentCount = cursor.U16();
        if (id != item) {
            cursor.Take(std::uint64_t{extentCount} * extentSize);
            continue;
        }
        // Only bytes of this file (not the box's own data, nor another file) are read.
        if (method != 0 || dataReference != 0)
            return std::nullopt;
        std::vector<Extent> extents;
        for (std::uint32_t e = 0; e < extentCount; ++e) {
            cursor.Number(indexSize);
            const std::uint64_t offset = cursor.Number(offsetSize);
            const std::uint64_t length = cursor.Number(lengthSize);
            if (offset > UINT64_MAX - base)
                return std::nullopt;
            extents.push_back({base + offset, length});
        }
        if (!cursor.Ok())
            return std::nullopt;
        return extents;
    }
    return std::nullopt;
}

// The item's bytes, its extents one after the other, at most MAX_EXIF_BLOCK of them.
std::optional<Bytes> ReadExtents(ByteSource& file, const std::vector<Extent>& extents) {
    Bytes data;
    for (const Extent& extent : extents) {
        if (extent.offset > file.Size())
            return std::nullopt;
        const std::uint64_t length = extent.length ? extent.length : file.Size() - extent.offset;
        if (length > file.Size() - extent.offset || length > MAX_EXIF_BLOCK - data.size() ||
            !file.Seek(extent.offset))
            return std::nullopt;
        const std::size_t before = data.size();
        data.resize(before + static_cast<std::size_t>(length));
        if (!ReadExactly(file, data.data() + before, static_cast<std::size_t>(length)))
            return std::nullopt;
    }
    return data;
}

// The Exif data of an item: after a 4-byte offset, which counts from its end, to the TIFF header.
Bytes ExifOfItem(Bytes item) {
    BoxCursor cursor(item);
    const std::uint32_t offset = cursor.U32();
    if (!cursor.Ok() || offset > cursor.Remaining())
        return {};
    return Bytes(item.begin() + 4 + offset, item.end());
}

Bytes ExifOfMeta(ByteSource& file, std::span<const std::uint8_t> meta) {
    BoxCursor cursor(meta);
    cursor.Take(4);  // version and flags
    std::span<const std::uint8_t> iinf;
    std::span<const std::uint8_t> iloc;
    while (const std::optional<Box> box = NextBox(cursor)) {
        if (Is(box->type, "iinf") && iinf.empty())
            iinf = box->payload;
        else if (Is(box->type, "iloc") && iloc.empty())
            iloc = box->payload;
    }
    const std::optional<std::uint32_t> item = ExifItemId(iinf);
    if (!item)
        return {};
    const std::optional<std::vector<Extent>> extents = ItemExtents(iloc, *item);
    if (!extents)
        return {};
    std::optional<Bytes> data = ReadExtents(file, *extents);
    return data ? ExifOfItem(std::move(*data)) : Bytes{};
}

}  // namespace

Bytes HeifExifBlock(ByteSource& file) {
    std::uint64_t position = 0;
    const std::uint64_t end = file.Size();
    for (int i = 0; i < kMaxTopLevelBoxes && end - position >= 8; ++i) {
        std::uint8_t header[16];
        if (!file.Seek(position) || !ReadExactly(file, header, 8))
            return {};
        std::uint64_t size = std::uint64_t{header[0]} << 24 | std::uint64_t{header[1]} << 16 |
                             std::uint64_t{header[2]} << 8 | header[3];
        std::uint64_t headerSize = 8;
        if (size == 1) {
            if (!ReadExactly(file, header + 8, 8))
                return {};
            BoxCursor large(std::span<const std::uint8_t>(header + 8, 8));
            size = large.Number(8);
            headerSize = 16;
        } else if (size == 0) {
            size = end - position;
        }
        if (size < headerSize || size > end - position)
            return {};
        const FourCc type = TypeOf(std::span<const std::uint8_t>(header + 4, 4));
        if (i == 0 && !Is(type, "ftyp"))
            return {};
        if (Is(type, "meta")) {
            if (size - headerSize > kMaxMetaBox)
                return {};
            const std::optional<Bytes> meta =
                ReadBytes(file, static_cast<std::size_t>(size - headerSize));
            return meta ? ExifOfMeta(file, *meta) : Bytes{};
        }
        position += size;
    }
    return {};
}
