// A picture read from and written to JPEG files.
#pragma once

#include "imagelib/image_impl.h"

class CJpgImageImpl : public CFileImageImpl {
public:
    explicit CJpgImageImpl(const CString& name) : CFileImageImpl(name) {}

    int ReadFile(const CString& name) override;

    // The writer's quality, on the library's scale of 1 to 100.
    int quality = 75;
};
