// Builds bitmap files byte by byte for the reader's tests, so that every field can lie.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_folder.h"

struct Bytes {
    std::vector<std::uint8_t> data;

    Bytes& u8(std::uint32_t v) {
        data.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    Bytes& u16(std::uint32_t v) { return u8(v).u8(v >> 8); }
    Bytes& u32(std::uint32_t v) { return u16(v).u16(v >> 16); }
    Bytes& fill(std::size_t n, std::uint8_t v = 0) {
        data.insert(data.end(), n, v);
        return *this;
    }
    Bytes& append(const std::vector<std::uint8_t>& more) {
        data.insert(data.end(), more.begin(), more.end());
        return *this;
    }
    std::size_t size() const { return data.size(); }
};

struct InfoHeader {
    std::uint32_t size = 40;
    std::int32_t width = 4;
    std::int32_t height = 2;
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 8;
    std::uint32_t compression = 0;
    std::uint32_t sizeImage = 0;
    std::uint32_t clrUsed = 0;
    std::vector<std::uint32_t> masks;  // written at offset 40 of a header longer than 40 bytes
};

inline Bytes& PutInfoHeader(Bytes& b, const InfoHeader& h) {
    const std::size_t start = b.size();
    b.u32(h.size)
        .u32(static_cast<std::uint32_t>(h.width))
        .u32(static_cast<std::uint32_t>(h.height));
    b.u16(h.planes).u16(h.bitCount).u32(h.compression).u32(h.sizeImage);
    b.u32(2835).u32(2835).u32(h.clrUsed).u32(0);
    for (std::uint32_t m : h.masks)
        b.u32(m);
    // Sizes beyond a few kilobytes are lies about a header that the file does not hold.
    if (h.size > b.size() - start && h.size <= 4096)
        b.fill(h.size - (b.size() - start));
    return b;
}

inline Bytes& PutFileHeader(Bytes& b, std::uint32_t fileSize, std::uint32_t offBits) {
    return b.u16(0x4D42).u32(fileSize).u16(0).u16(0).u32(offBits);
}

// A complete file: file header, info header, table (raw bytes), then pixels at the offset that
// follows the table directly unless offBits is given.
inline std::vector<std::uint8_t> MakeBmp(const InfoHeader& h,
                                         const std::vector<std::uint8_t>& table,
                                         const std::vector<std::uint8_t>& pixels,
                                         std::uint32_t offBits = 0) {
    Bytes body;
    PutInfoHeader(body, h);
    body.append(table);
    const std::uint32_t natural = static_cast<std::uint32_t>(14 + body.size());
    if (offBits == 0)
        offBits = natural;
    if (offBits > natural)
        body.fill(offBits - natural, 0xEE);
    Bytes file;
    PutFileHeader(file, static_cast<std::uint32_t>(14 + body.size() + pixels.size()), offBits);
    file.append(body.data).append(pixels);
    return file.data;
}

// n RGBQUAD entries whose colour i is (red i, green 255 - i, blue i / 2).
inline std::vector<std::uint8_t> Quads(int n) {
    std::vector<std::uint8_t> t;
    for (int i = 0; i < n; ++i) {
        t.push_back(static_cast<std::uint8_t>(i / 2));
        t.push_back(static_cast<std::uint8_t>(255 - i));
        t.push_back(static_cast<std::uint8_t>(i));
        t.push_back(0);
    }
    return t;
}

// A path in a temporary folder of this test program, removed when the program ends; the name
// carries the test's name so that tests never share a file.
inline std::string TempPath(const std::string& name) {
    static TempFolder folder;
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    return folder / (std::string(test ? test->name() : "none") + "_" + name);
}

inline std::string WriteTemp(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = TempPath(name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}

inline std::vector<std::uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}
