// Pictures read from and written to GIF files.
#pragma once

#include "imagelib/image_impl.h"

class CGifImageImpl : public CFileImageImpl {
public:
    explicit CGifImageImpl(const CString& name) : CFileImageImpl(name) {}

    // Writes a picture of 8 bits or fewer as a GIF87a file with a 256-entry colour table. 0, with
    // a message box for a picture of more than 8 bits, a file that cannot be made and a failed
    // write, and silently for rows it cannot read; an existing file then stays as it was.
    int SaveFile(const CString& name) override;

protected:
    // Reads the first image of the file (GIF87a or GIF89a) as an 8-bit palette picture. 1 when the
    // file starts with "GIF8" (also when it holds no image), 0 when it cannot be opened, has
    // another signature or the picture's block cannot be made.
    int Read(const CString& name, const PictureRead& read) override;
};
