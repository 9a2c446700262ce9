// Pictures read from and written to Windows bitmap files.
#pragma once

#include <cstddef>

#include "imagelib/image_impl.h"

class CBmpImageImpl : public CFileImageImpl {
public:
    explicit CBmpImageImpl(const CString& name) : CFileImageImpl(name) {}

    int SaveFile(const CString& name) override;
    // Reads a bitmap file held in memory exactly as ReadFile reads one from disk.
    int ReadMemory(const void* data, std::size_t size);

protected:
    int Read(const CString& name, const PictureRead& read) override;

private:
    // Makes block (or nothing, when null) the image's picture, with its palette.
    int TakeBlock(BITMAPINFOHEADER* block);
};
