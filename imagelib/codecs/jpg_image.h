// Pictures read from and written to JPEG files.
#pragma once

#include "imagelib/image_impl.h"

class CJpgImageImpl : public CFileImageImpl {
public:
    explicit CJpgImageImpl(const CString& name) : CFileImageImpl(name) {}

    int quality = 75;  // of the writer
};
