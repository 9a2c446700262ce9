// Pictures read from and written to PNG files.
#pragma once

#include "imagelib/image_impl.h"

class CPngImageImpl : public CFileImageImpl {
public:
    explicit CPngImageImpl(const CString& name) : CFileImageImpl(name) {}

    // Writes the picture at its own depth: 24 bits as 8-bit RGB, 8 bits or fewer as grey or, with
    // a palette, as palette pictures. 0 when the file cannot be made, the library refuses the
    // picture (16 and 32 bits among others) or the write fails; an existing file then stays as it
    // was.
    int SaveFile(const CString& name) override;

protected:
    // Transparency composited over the read's background (PictureReadHints::AlphaBackground),
    // 16-bit samples cut to 8; colour pictures become 24-bit, grey and palette pictures keep their
    // bit depth with a palette, except grey pictures with transparency in full colour, which
    // become 24-bit to hold the background's colour. 0 when the file cannot be opened or the
    // library reports an error.
    int Read(const CString& name, const PictureRead& read) override;
};
