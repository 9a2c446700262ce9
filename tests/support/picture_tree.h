// A library of pictures in a tree of folders, for the tests and benchmarks of a show with
// SubFolders: `groups` folders below the root, each with `foldersPerGroup` folders below it, and
// `picturesPerFolder` small 8-bit BMPs in every one of those (none in the root). Each picture has
// a colour of its own, bright in every channel, so that a screenshot tells which one shows.
#pragma once

#include <filesystem>
#include <string>

#include "support/picture_files.h"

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
    // written.
    bool Write(const std::string& root) const {
        int index = 0;
        for (int group = 0; group < groups; ++group) {
            if (!WriteFolder(root + "/" + GroupFolder(group), index))
                return false;
            for (int folder = 0; folder < foldersPerGroup; ++folder) {
                if (!WriteFolder(root + "/" + FolderBelow(group, folder), index))
                    return false;
            }
        }
        return true;
    }

private:
    bool WriteFolder(const std::string& folder, int& index) const {
        std::error_code error;
        std::filesystem::create_directory(folder, error);
        if (error)
            return false;
        for (int picture = 0; picture < picturesPerFolder; ++picture) {
            if (!WriteSolidBmp(folder + PictureName(picture), size, size, ColorOf(index++), 8))
                return false;
        }
        return true;
    }
};
