// Pictures read from and written to GIF files.
#pragma once

#include "imagelib/image_impl.h"

class CGifImageImpl : public CFileImageImpl {
public:
    explicit CGifImageImpl(const CString& name) : CFileImageImpl(name) {}

    // Reads the first image of the file (GIF87a or GIF89a) as an 8-bit palette picture. 1 when the
    // file starts with "GIF8" (also when it holds no image), 0 when it cannot be opened, has
    // another signature or the picture's block cannot be made.
    int ReadFile(const CString& name) override;
};
