// The pictures of the show's folder.
#pragma once

#include "platform/base/cstring.h"

// Appends the names of the picture files of imagePath to fileList (jpeg, jpg, bmp, png, and gif
// when gif is on; the extension after the last dot, without case; only regular files), in the file
// system's order. The names are searched for as imagePath followed by "*.*", so a folder text
// without its trailing '/' is a prefix of names.
void ListPictureFiles(const CString& imagePath, bool gif, CStringList& fileList);
