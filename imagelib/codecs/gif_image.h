// Pictures read from and written to GIF files.
#pragma once

#include "imagelib/image_impl.h"

class CGifImageImpl : public CFileImageImpl {
public:
    explicit CGifImageImpl(const CString& name) : CFileImageImpl(name) {}
};
