// Pictures read from and written to JPEG files.
#pragma once

#include "imagelib/image_impl.h"

class CJpgImageImpl : public CFileImageImpl {
public:
    explicit CJpgImageImpl(const CString& name) : CFileImageImpl(name) {}

    // Writes a baseline JPEG file at `quality`; palette pictures are expanded through their
    // palette, 16- and 32-bit pictures converted to 24 bits line by line. 0 when the file cannot
    // be made, the library reports an error (a picture without pixels among others) or the write
    // fails; an existing file then stays as it was.
    int SaveFile(const CString& name) override;

    int quality = 75;  // of the writer

protected:
    // Every picture becomes 8-bit: 256 greys, or at most 128 colours chosen by the library's
    // two-pass quantiser; CMYK and YCCK pictures 24-bit. The read hints may ask for colour
    // pictures at 24 bits, for the Exif orientation and for a picture decoded smaller, down to
    // the size it is to be shrunk to. 0 when the file cannot be opened, the library reports an
    // error or the read is cancelled.
    int Read(const CString& name, const PictureRead& read) override;
};
