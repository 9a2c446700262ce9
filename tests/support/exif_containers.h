// Small files of the containers that keep an Exif block (JPEG, WebP, HEIF), built byte by byte
// around a given block: only their structure, no picture a decoder would take. Each says where
// its Exif data ends, so that a test can cut the file before or after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ContainerFile {
    std::vector<std::uint8_t> bytes;
    std::size_t exifEnd = 0;  // the offset just past the Exif data; 0 without one
};

namespace exif_containers {

using Bytes = std::vector<std::uint8_t>;

inline void Append(Bytes& to, const Bytes& bytes) {
    to.insert(to.end(), bytes.begin(), bytes.end());
}
inline void Append(Bytes& to, const std::string& text) {
    to.insert(to.end(), text.begin(), text.end());
}
inline void BigEndian(Bytes& to, std::uint64_t value, int size) {
    for (int i = size - 1; i >= 0; --i)
        to.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
inline void LittleEndian32(Bytes& to, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        to.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

inline void JpegSegment(Bytes& to, std::uint8_t marker, const Bytes& payload) {
    to.push_back(0xFF);
    to.push_back(marker);
    BigEndian(to, payload.size() + 2, 2);
    Append(to, payload);
}

// A box: its 32-bit size, or 1 and a 64-bit size when `large`.
inline Bytes Box(const std::string& type, const Bytes& payload, bool large = false) {
    Bytes box;
    BigEndian(box, large ? 1 : payload.size() + 8, 4);
    Append(box, type);
    if (large)
        BigEndian(box, payload.size() + 16, 8);
    Append(box, payload);
    return box;
}
inline Bytes FullBox(const std::string& type, std::uint8_t version, const Bytes& payload) {
    Bytes body = {version, 0, 0, 0};
    Append(body, payload);
    return Box(type, body);
}

}  // namespace exif_containers

// SOI, APP0, an XMP APP1 and the Exif APP1 (when `exif` is not empty, its data as the marker holds
// it, "Exif\0\0" first), a fill byte, a table, the scan and EOI.
inline ContainerFile JpegWithExif(const std::vector<std::uint8_t>& exif) {
    using namespace exif_containers;
    ContainerFile file;
    Bytes& out = file.bytes;
    out = {0xFF, 0xD8};
    JpegSegment(out, 0xE0, {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
    Bytes xmp;
    Append(xmp, std::string("http://ns.adobe.com/xap/1.0/"));
    xmp.push_back(0);
    JpegSegment(out, 0xE1, xmp);
    if (!exif.empty()) {
        JpegSegment(out, 0xE1, exif);
        file.exifEnd = out.size();
    }
    out.push_back(0xFF);  // a fill byte before the next marker
    JpegSegment(out, 0xDB, Bytes(65, 1));
    JpegSegment(out, 0xDA, {1, 1, 0, 0, 63, 0});
    Append(out, Bytes{0x12, 0x34, 0xFF, 0x00, 0x56, 0xFF, 0xD9});
    return file;
}

// RIFF WEBP with VP8X, an odd-sized image chunk (so that its padding counts) and the EXIF chunk
// (when `exif` is not empty, as given: with or without "Exif\0\0").
inline ContainerFile WebpWithExif(const std::vector<std::uint8_t>& exif) {
    using namespace exif_containers;
    Bytes chunks;
    Append(chunks, std::string("WEBP"));
    Append(chunks, std::string("VP8X"));
    LittleEndian32(chunks, 10);
    Append(chunks, Bytes{0x08, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    Append(chunks, std::string("VP8L"));
    LittleEndian32(chunks, 5);
    Append(chunks, Bytes{0x2F, 0, 0, 0, 0, 0});  // and its pad byte
    ContainerFile file;
    std::size_t exifEnd = 0;
    if (!exif.empty()) {
        Append(chunks, std::string("EXIF"));
        LittleEndian32(chunks, static_cast<std::uint32_t>(exif.size()));
        Append(chunks, exif);
        exifEnd = 8 + chunks.size();
        if (exif.size() % 2)
            chunks.push_back(0);
    }
    Append(file.bytes, std::string("RIFF"));
    LittleEndian32(file.bytes, static_cast<std::uint32_t>(chunks.size()));
    Append(file.bytes, chunks);
    file.exifEnd = exifEnd;
    return file;
}

// ftyp, meta (hdlr, iinf with a picture item and, when `exif` is not empty, an Exif item, iloc
// placing both in mdat) and mdat. The Exif item is the four-byte offset (0, or 6 to skip
// "Exif\0\0" where the data begins with it) and the data. `large` gives meta a 64-bit size and
// iloc version 2 with 64-bit offsets.
inline ContainerFile HeifWithExif(const std::vector<std::uint8_t>& exif, bool large = false) {
    using namespace exif_containers;
    const bool withExif = !exif.empty();
    Bytes exifItem;
    const bool prefixed = exif.size() >= 6 && exif[0] == 'E' && exif[1] == 'x';
    BigEndian(exifItem, prefixed ? 6 : 0, 4);
    Append(exifItem, exif);
    const Bytes picture(40, 0x55);

    const Bytes ftyp =
        Box("ftyp", {'h', 'e', 'i', 'c', 0, 0, 0, 0, 'm', 'i', 'f', '1', 'h', 'e', 'i', 'c'});
    Bytes hdlr(4, 0);
    Append(hdlr, std::string("pict"));
    Append(hdlr, Bytes(13, 0));
    auto infe = [](std::uint16_t id, const std::string& type) {
        Bytes body;
        BigEndian(body, id, 2);
        BigEndian(body, 0, 2);
        Append(body, type);
        body.push_back(0);  // an empty name
        return FullBox("infe", 2, body);
    };
    Bytes iinfBody;
    BigEndian(iinfBody, withExif ? 2 : 1, 2);
    Append(iinfBody, infe(1, "hvc1"));
    if (withExif)
        Append(iinfBody, infe(2, "Exif"));
    const Bytes iinf = FullBox("iinf", 0, iinfBody);

    auto meta = [&](std::uint64_t dataStart) {
        const int offsetSize = large ? 8 : 4;
        Bytes ilocBody = {static_cast<std::uint8_t>(offsetSize << 4 | 4), 0};
        BigEndian(ilocBody, withExif ? 2 : 1, large ? 4 : 2);
        auto item = [&](std::uint32_t id, std::uint64_t offset, std::size_t length) {
            BigEndian(ilocBody, id, large ? 4 : 2);
            BigEndian(ilocBody, 0, 2);  // construction method 0: in the file
            BigEndian(ilocBody, 0, 2);  // data reference 0: this file
            BigEndian(ilocBody, 1, 2);  // one extent
            BigEndian(ilocBody, offset, offsetSize);
            BigEndian(ilocBody, length, 4);
        };
        item(1, dataStart, picture.size());
        if (withExif)
            item(2, dataStart + picture.size(), exifItem.size());
        Bytes body(4, 0);
        Append(body, Box("hdlr", hdlr));
        Append(body, iinf);
        Append(body, FullBox("iloc", large ? 2 : 1, ilocBody));
        return Box("meta", body, large);
    };
    const std::uint64_t dataStart = ftyp.size() + meta(0).size() + 8;
    Bytes mdat = picture;
    if (withExif)
        Append(mdat, exifItem);

    ContainerFile file;
    Append(file.bytes, ftyp);
    Append(file.bytes, meta(dataStart));
    Append(file.bytes, Box("mdat", mdat));
    file.exifEnd = withExif ? file.bytes.size() : 0;
    return file;
}
