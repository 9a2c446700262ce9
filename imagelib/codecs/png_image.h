// Pictures read from and written to PNG files.
#pragma once

#include "imagelib/image_impl.h"

class CPngImageImpl : public CFileImageImpl {
public:
    explicit CPngImageImpl(const CString& name) : CFileImageImpl(name) {}

    // Transparency composited over (31, 127, 255), 16-bit samples cut to 8; colour pictures
    // become 24-bit, grey and palette pictures keep their bit depth with a palette. 0 when the
    // file cannot be opened or the library reports an error.
    int ReadFile(const CString& name) override;
};
