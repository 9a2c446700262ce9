// Pictures read from WebP files; the format is read-only here.
#pragma once

#include "imagelib/image_impl.h"

class CWebpImageImpl : public CFileImageImpl {
public:
    explicit CWebpImageImpl(const CString& name) : CFileImageImpl(name) {}

    // SaveFile stays CImageImpl's: no WebP file is written.

protected:
    // Reads the picture as 24-bit blue-green-red, an animation its first frame on its canvas;
    // transparency is composited over the read's background (PictureReadHints::AlphaBackground),
    // and colorType then has the alpha bit. 0, with no block, when the file cannot be opened, its
    // picture does not fit the pixel-block bound, the library refuses it or the read is cancelled.
    int Read(const CString& name, const PictureRead& read) override;
};
