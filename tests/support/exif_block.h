// Builds the data of an Exif APP1 marker (what follows the marker's length) entry by entry, in
// either byte order, so that every offset and count can lie.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// An ASCII entry of the Exif directory (a date's by default); its text lies after the directories.
struct ExifText {
    ExifText(std::uint16_t tag, std::string text, std::optional<std::uint32_t> count = {},
             std::optional<std::uint32_t> offset = {}, std::uint16_t type = 2)
        : tag(tag), text(std::move(text)), count(count), offset(offset), type(type) {}

    std::uint16_t tag;                    // 0x9003 DateTimeOriginal, 0x9004 DateTimeDigitized
    std::string text;                     // without the closing NUL, which the block adds
    std::optional<std::uint32_t> count;   // the text's length with its NUL unless given
    std::optional<std::uint32_t> offset;  // where the text lies unless given
    std::uint16_t type;                   // 2: ASCII
};

struct ExifEntry {
    std::uint16_t tag = 0x0112;  // the orientation
    std::uint16_t type = 3;      // SHORT
    std::uint32_t count = 1;
    std::uint32_t value = 1;  // a SHORT's value sits in the field's first two bytes
};

class ExifBlock {
public:
    explicit ExifBlock(bool bigEndian = false) : bigEndian_(bigEndian) {}

    // "Exif\0\0", the TIFF header pointing at a directory right after it (or at `directory`),
    // the entry count (or `count`) and the entries.
    std::vector<std::uint8_t> Build(const std::vector<ExifEntry>& entries, std::int64_t count = -1,
                                    std::uint32_t directory = 8) const {
        std::vector<std::uint8_t> data = {'E', 'x', 'i', 'f', 0, 0};
        const std::uint8_t order = bigEndian_ ? 'M' : 'I';
        data.push_back(order);
        data.push_back(order);
        U16(data, 42);
        U32(data, directory);
        U16(data, count >= 0 ? static_cast<std::uint32_t>(count)
                             : static_cast<std::uint32_t>(entries.size()));
        for (const ExifEntry& entry : entries) {
            U16(data, entry.tag);
            U16(data, entry.type);
            U32(data, entry.count);
            if (entry.type == 3) {
                U16(data, entry.value);
                U16(data, 0);
            } else {
                U32(data, entry.value);
            }
        }
        U32(data, 0);  // no next directory
        return data;
    }

    // A first directory that points to an Exif directory (tag 0x8769, a LONG: its place unless
    // `exifDirectory` says another) holding the texts; "Exif\0\0" before the TIFF block when
    // `header`.
    std::vector<std::uint8_t> Texts(const std::vector<ExifText>& texts, bool header = true,
                                    std::optional<std::uint32_t> exifDirectory = {}) const {
        constexpr std::uint32_t kExifDirectory = 8 + 2 + 12 + 4;
        const std::uint32_t textsStart =
            kExifDirectory + 2 + 12 * static_cast<std::uint32_t>(texts.size()) + 4;
        std::vector<std::uint8_t> data = Build(
            {ExifEntry{.tag = 0x8769, .type = 4, .value = exifDirectory.value_or(kExifDirectory)}});
        U16(data, static_cast<std::uint32_t>(texts.size()));
        std::vector<std::uint8_t> values;
        for (const ExifText& text : texts) {
            const auto length = static_cast<std::uint32_t>(text.text.size() + 1);
            U16(data, text.tag);
            U16(data, text.type);
            U32(data, text.count.value_or(length));
            U32(data, text.offset.value_or(textsStart + static_cast<std::uint32_t>(values.size())));
            values.insert(values.end(), text.text.begin(), text.text.end());
            values.push_back(0);
        }
        U32(data, 0);
        data.insert(data.end(), values.begin(), values.end());
        if (!header)
            data.erase(data.begin(), data.begin() + 6);
        return data;
    }

    // A block holding only the orientation.
    std::vector<std::uint8_t> Orientation(int orientation) const {
        return Build({ExifEntry{.value = static_cast<std::uint32_t>(orientation)}});
    }

private:
    void U16(std::vector<std::uint8_t>& data, std::uint32_t v) const {
        const auto high = static_cast<std::uint8_t>(v >> 8);
        const auto low = static_cast<std::uint8_t>(v);
        data.push_back(bigEndian_ ? high : low);
        data.push_back(bigEndian_ ? low : high);
    }
    void U32(std::vector<std::uint8_t>& data, std::uint32_t v) const {
        U16(data, bigEndian_ ? v >> 16 : v & 0xFFFF);
        U16(data, bigEndian_ ? v & 0xFFFF : v >> 16);
    }

    bool bigEndian_;
};
