// Pictures read from HEIF files (HEIC and AVIF); the format is read-only here.
#pragma once

#include "imagelib/image_impl.h"

class CHeifImageImpl : public CFileImageImpl {
public:
    explicit CHeifImageImpl(const CString& name) : CFileImageImpl(name) {}

    // SaveFile stays CImageImpl's: no HEIF file is written.

protected:
    // Reads the file's primary picture as 24-bit blue-green-red, turned, mirrored and cropped as
    // the file says (by the library, once); more than 8 bits a sample are cut to 8, transparency
    // is composited over the read's background (PictureReadHints::AlphaBackground), and
    // colorType then has the alpha bit.
    // 0, with no block, when the file cannot be opened, its picture does not fit the pixel-block
    // bound, the library refuses it or the read is cancelled.
    int Read(const CString& name, const PictureRead& read) override;
};
