// The pictures of the show's folder.
#pragma once

#include <string>

#include "platform/base/cstring.h"

// Appends the names of the picture files of imagePath to fileList (jpeg, jpg, bmp, png, and gif
// when gif is on; the extension after the last dot, without case; only regular files), in the file
// system's order. The names are searched for as imagePath followed by "*.*", so a folder text
// without its trailing '/' is a prefix of names.
void ListPictureFiles(const CString& imagePath, bool gif, CStringList& fileList);

// Why the folder that ListPictureFiles searches for imagePath cannot be listed (it is missing, not
// a folder, or may not be read), as the system words it; empty when it can be listed, also when
// it holds no picture, and for the empty text of no folder chosen.
std::string FolderListingProblem(const CString& imagePath);
