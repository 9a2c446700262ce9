// Pictures read from and written to JPEG files.
#pragma once

#include "imagelib/image_impl.h"

class CJpgImageImpl : public CFileImageImpl {
public:
    explicit CJpgImageImpl(const CString& name) : CFileImageImpl(name) {}

    // Every picture becomes 8-bit: 256 greys, or at most 128 colours chosen by the library's
    // quantiser. 0 when the file cannot be opened or the library reports an error.
    int ReadFile(const CString& name) override;

    int quality = 75;  // of the writer
};
