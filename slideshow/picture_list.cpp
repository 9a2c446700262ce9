#include "slideshow/picture_list.h"

#include <filesystem>
#include <system_error>

#include "imagelib/image_format.h"
#include "platform/base/file_find.h"
#include "platform/base/text_compare.h"

namespace {

bool IsPictureExtension(const char* extension, bool gif) {
    for (const char* known : {"jpeg", "jpg", "bmp", "png"}) {
        if (_mbsicmp(extension, known) == 0)
            return true;
    }
    return gif && _mbsicmp(extension, "gif") == 0;
}

bool IsPicture(const WIN32_FIND_DATAA& entry, bool gif) {
    // Folders, and FIFOs and devices that a reader could wait on for ever.
    if (entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))
        return false;
    const char* extension = GetExtension(entry.cFileName);
    return extension && IsPictureExtension(extension, gif);
}

}  // namespace

// The pattern is built as a CString, so a folder of any length is searched under its full name.
void ListPictureFiles(const CString& imagePath, bool gif, CStringList& fileList) {
    if (imagePath.IsEmpty())
        return;
    CString pattern = imagePath + "*.*";
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFile(pattern, &entry);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if (IsPicture(entry, gif))
            fileList.AddTail(entry.cFileName);
    } while (FindNextFile(search, &entry));
    FindClose(search);
}

// The folder is the search pattern's part up to its last '/', as FindFirstFile takes it.
std::string FolderListingProblem(const CString& imagePath) {
    if (imagePath.IsEmpty())
        return {};
    const std::string& text = imagePath.str();
    const std::size_t slash = text.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : text.substr(0, slash + 1);
    std::error_code error;
    std::filesystem::directory_iterator listing(folder, error);
    return error ? error.message() : std::string();
}
