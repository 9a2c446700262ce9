// GIF pictures (GIF87a and GIF89a): read as 8-bit palette images.
#pragma once

#include "imagelib/image_impl.h"

class CGifImageImpl : public CFileImageImpl {
public:
    explicit CGifImageImpl(const CString& name) : CFileImageImpl(name) {}

    // Reads the first image of the file. 1 when the file starts with "GIF8" (also when it holds
    // no image), 0 when it cannot be opened, has another signature or the picture's block cannot
    // be made.
    int ReadFile(const CString& name) override;
};
