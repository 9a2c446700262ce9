// The pictures of the show's folder, and of the folders below it.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "imagelib/image_format.h"
#include "platform/base/cstring.h"

// The formats listed beside JPEG, BMP and PNG, each by its own switch.
struct PictureKinds {
    bool gif = false;
    bool webp = false;
    bool heif = false;  // .heic, .heif and .avif
};

// Whether the show lists the pictures of a format listed by `listedBy`.
bool KindsList(const PictureKinds& kinds, FormatSwitch listedBy);

// The format of a file named so (by the extension after its last dot, without case) when it is a
// picture the show can read, whatever switch lists it; null otherwise.
const ImageFormatRow* PictureFormatOf(const char* name);

// The folder a search of text + "*.*" lists: the text up to its last '/' ("." without one).
std::string SearchedFolder(const CString& text);

// Appends the names of the picture files of imagePath to fileList (jpeg, jpg, bmp, png, and those
// of kinds; the extension after the last dot, without case; only regular files, and no hidden
// ones: names beginning with '.'), in the file system's order. The names are searched for as imagePath followed by "*.*", so a folder text
// without its trailing '/' is a prefix of names.
void ListPictureFiles(const CString& imagePath, const PictureKinds& kinds, CStringList& fileList);

// Lists imagePath as ListPictureFiles does, then the folders below it, depth-first: each folder's
// pictures in the file system's order, then its sub-folders in that order, each with everything
// below it. A folder is searched once, however many links lead to it (a link back up ends there),
// hidden folders (names beginning with '.') are passed over, and a folder that cannot be read
// gives nothing. After every folder searched, also an empty one, `listed` gets the folder (its
// path relative to imagePath: "" or "a/b/") and its pictures as names relative to imagePath
// ("a/b/x.jpg"), which it may take. The walk stops before the next folder once `cancel` is set;
// false when it was cancelled.
using ListedFunction = std::function<void(const CString& folder, std::vector<CString>& pictures)>;
bool ListPictureTree(const CString& imagePath, const PictureKinds& kinds,
                     const std::atomic<bool>& cancel, const ListedFunction& listed);

// Why the folder that ListPictureFiles searches for imagePath cannot be listed (it is missing, not
// a folder, or may not be read), as the system words it; empty when it can be listed, also when
// it holds no picture, and for the empty text of no folder chosen.
std::string FolderListingProblem(const CString& imagePath);
