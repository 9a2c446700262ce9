// A library of pictures in a tree of folders, for the tests and benchmarks of a show with
// SubFolders: `groups` folders below the root, each with `foldersPerGroup` folders below it, and
// `picturesPerFolder` small 8-bit BMPs in every one of those (none in the root). Each picture has
// a colour of its own, bright in every channel, so that a screenshot tells which one shows.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "support/picture_files.h"
#include "support/temp_folder.h"

struct PictureTree {
    int groups = 0;
    int foldersPerGroup = 0;
    int picturesPerFolder = 0;
    int size = 48;  // pixels of a side

    int Folders() const { return groups * (1 + foldersPerGroup); }
    int Pictures() const { return Folders() * picturesPerFolder; }

    // The folder of a group, and one below it, relative to the root and ending in '/'.
    static std::string GroupFolder(int group) { return "g" + std::to_string(group) + "/"; }
    static std::string FolderBelow(int group, int folder) {
        return GroupFolder(group) + "f" + std::to_string(folder) + "/";
    }
    static std::string PictureName(int picture) { return "p" + std::to_string(picture) + ".bmp"; }

    // The colour of the index-th picture written: distinct for the first 192^3, 0x40 and above in
    // every channel.
    static COLORREF ColorOf(int index) {
        return RGB(0x40 + index % 192, 0x40 + index / 192 % 192, 0x40 + index / (192 * 192) % 192);
    }

    // Whether a pixel has a picture's colour, not a background's nor an empty screen's.
    static bool IsPictureColor(COLORREF c) {
        return GetRValue(c) >= 0x40 && GetGValue(c) >= 0x40 && GetBValue(c) >= 0x40;
    }

    // Writes the tree below root (which must exist); false when a folder or a file could not be
    // written. The first picture comes from the library's BMP writer; the others are its bytes
    // with their own colour in the palette entry that every pixel uses, written without the
    // writer's flush to the disk, which would make a tree of 100,000 take a quarter of an hour.
    bool Write(const std::string& root) const {
        std::string bytes;
        int index = 0;
        for (int group = 0; group < groups; ++group) {
            if (!WriteFolder(root + "/" + GroupFolder(group), bytes, index))
                return false;
            for (int folder = 0; folder < foldersPerGroup; ++folder) {
                if (!WriteFolder(root + "/" + FolderBelow(group, folder), bytes, index))
                    return false;
            }
        }
        return true;
    }

private:
    // The bytes of the palette entry of WriteSolidBmp's 8-bit picture that its pixels use: after
    // the file header (14 bytes) and the info header (its size first).
    static constexpr int kSolidIndex = 5;

    static std::size_t EntryAt(const std::string& bytes) {
        if (bytes.size() < 18)
            return std::string::npos;
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
        const std::size_t infoSize = byte(14) | byte(15) << 8 | byte(16) << 16 | byte(17) << 24;
        const std::size_t at = 14 + infoSize + 4 * kSolidIndex;
        return at + 3 <= bytes.size() ? at : std::string::npos;
    }

    // One picture: the first through the writer, into `bytes`; the others from them.
    bool WritePicture(const std::string& path, std::string& bytes, int index) const {
        const COLORREF color = ColorOf(index);
        if (bytes.empty()) {
            if (!WriteSolidBmp(path, size, size, color, 8))
                return false;
            bytes = ReadFile(path).value_or("");
            return EntryAt(bytes) != std::string::npos;
        }
        const std::size_t at = EntryAt(bytes);
        bytes[at] = static_cast<char>(GetBValue(color));
        bytes[at + 1] = static_cast<char>(GetGValue(color));
        bytes[at + 2] = static_cast<char>(GetRValue(color));
        return WriteFile(path, bytes);
    }

    bool WriteFolder(const std::string& folder, std::string& bytes, int& index) const {
        std::error_code error;
        std::filesystem::create_directory(folder, error);
        if (error)
            return false;
        for (int picture = 0; picture < picturesPerFolder; ++picture) {
            if (!WritePicture(folder + PictureName(picture), bytes, index++))
                return false;
        }
        return true;
    }
};
