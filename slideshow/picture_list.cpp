#include "slideshow/picture_list.h"

#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "imagelib/image_format.h"
#include "platform/base/file_find.h"

namespace {

// A name beginning with '.' is hidden: a file the user keeps out of sight, or one another system
// left beside a picture (macOS's "._IMG_0001.jpg" holds no picture).
bool IsHidden(const WIN32_FIND_DATAA& entry) {
    return entry.cFileName.GetAt(0) == '.';
}

bool IsPicture(const WIN32_FIND_DATAA& entry, const PictureKinds& kinds) {
    // Folders, and FIFOs and devices that a reader could wait on for ever.
    if (IsHidden(entry) ||
        entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))
        return false;
    const ImageFormatRow* format = PictureFormatOf(entry.cFileName);
    return format && KindsList(kinds, format->listedBy);
}

// Hidden folders, and "." and "..", are never entered.
bool IsVisitedFolder(const WIN32_FIND_DATAA& entry) {
    return (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !IsHidden(entry);
}

// One search of the folder imagePath + relative: its pictures, named relative to imagePath, go to
// pictures, and its sub-folders (relative, with their '/') to folders when it is given. The
// pattern is built as a CString, so a folder of any length is searched under its full name.
void SearchFolder(const CString& imagePath, const CString& relative, const PictureKinds& kinds,
                  std::vector<CString>& pictures, std::vector<CString>* folders) {
    CString pattern = imagePath + relative + "*.*";
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFile(pattern, &entry);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if (IsPicture(entry, kinds)) {
            pictures.push_back(relative.IsEmpty() ? std::move(entry.cFileName)
                                                  : relative + entry.cFileName);
        } else if (folders && IsVisitedFolder(entry)) {
            folders->push_back(relative + entry.cFileName + "/");
        }
    } while (FindNextFile(search, &entry));
    FindClose(search);
}

// Folders are told apart by device and inode, so that links to a folder seen before lead nowhere.
using FolderId = std::pair<dev_t, ino_t>;

bool FirstVisit(const std::string& folder, std::set<FolderId>& visited) {
    struct stat status;
    if (stat(folder.c_str(), &status) != 0)
        return false;
    return visited.insert({status.st_dev, status.st_ino}).second;
}

}  // namespace

std::string SearchedFolder(const CString& text) {
    const std::string& path = text.str();
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

const ImageFormatRow* PictureFormatOf(const char* name) {
    const ImageFormatRow* row = FindExtensionFormat(GetExtension(name));
    return row && row->makeImpl ? row : nullptr;
}

bool KindsList(const PictureKinds& kinds, FormatSwitch listedBy) {
    switch (listedBy) {
        case FormatSwitch::Always:
            return true;
        case FormatSwitch::Gif:
            return kinds.gif;
        case FormatSwitch::Webp:
            return kinds.webp;
        case FormatSwitch::Heif:
            return kinds.heif;
    }
    return false;
}

void ListPictureFiles(const CString& imagePath, const PictureKinds& kinds, CStringList& fileList) {
    if (imagePath.IsEmpty())
        return;
    std::vector<CString> pictures;
    SearchFolder(imagePath, CString(), kinds, pictures, nullptr);
    for (CString& name : pictures)
        fileList.AddTail(std::move(name));
}

// A stack of the folders still to search, the next one last, keeps the walk's depth off the
// program's own stack.
bool ListPictureTree(const CString& imagePath, const PictureKinds& kinds,
                     const std::atomic<bool>& cancel, const ListedFunction& listed) {
    if (imagePath.IsEmpty())
        return true;
    std::set<FolderId> visited;
    std::vector<CString> pending{CString()};
    std::vector<CString> below;
    while (!pending.empty()) {
        if (cancel.load(std::memory_order_relaxed))
            return false;
        const CString relative = std::move(pending.back());
        pending.pop_back();
        if (!FirstVisit(SearchedFolder(imagePath + relative), visited))
            continue;
        std::vector<CString> pictures;
        below.clear();
        SearchFolder(imagePath, relative, kinds, pictures, &below);
        pending.insert(pending.end(), std::make_move_iterator(below.rbegin()),
                       std::make_move_iterator(below.rend()));
        listed(relative, pictures);
    }
    return true;
}

std::string FolderListingProblem(const CString& imagePath) {
    if (imagePath.IsEmpty())
        return {};
    std::error_code error;
    std::filesystem::directory_iterator listing(SearchedFolder(imagePath), error);
    return error ? error.message() : std::string();
}
