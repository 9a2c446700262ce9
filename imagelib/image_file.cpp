/*
 * Keeps a file name, a format and an owned implementation made from the format table, and forwards
 * each picture operation to that implementation. Open resolves the format, makes a new
 * implementation only when there is none or the format changed, then reads the file through it.
 * CreateImpl deletes the old implementation before looking up the new one, so a format without a
 * factory leaves impl null; the forwarding methods then give their neutral results. Create without
 * an implementation falls back to an unnamed BMP one.
 */
#include "imagelib/image_file.h"

CImageFile::CImageFile(const CString& name, int openFormat, const std::atomic<bool>* cancel,
                       const PictureReadHints* hints) {
    Open(name, openFormat, cancel, hints);
}

CImageFile::~CImageFile() {
    // impl is owned: CreateImpl and the destructor are the places that delete it.
    delete impl;
}

int CImageFile::Open(const CString& name, int openFormat, const std::atomic<bool>* cancel,
                     const PictureReadHints* hints) {
    // Taken before format is overwritten, so that a change of format can be detected.
    const int oldFormat = format;
    filename = name;
    if (openFormat == IMAGE_FORMAT_UNKNOWN)
        openFormat = FormatFromExtension(GetExtension(filename));
    format = openFormat;
    // A failed CreateImpl leaves impl null with format already updated, so the next Open of that
    // format tries the factory again.
    if (!impl || format != oldFormat) {
        if (!CreateImpl(filename, format))
            return 0;
    }
    // Without hints the read gets default-constructed ones; cancel is passed on as given, possibly
    // null.
    return impl->ReadFile(filename, PictureRead{hints ? *hints : PictureReadHints{}, cancel});
}

int CImageFile::CreateImpl(const CString& name, int newFormat) {
    // Deleting first means a failed lookup leaves no implementation of the old format behind.
    delete impl;
    impl = nullptr;
    const ImageFormatRow* row = FindImageFormat(newFormat);
    if (!row || !row->makeImpl)
        return 0;
    impl = row->makeImpl(name);
    return 1;
}

int CImageFile::Create(int width, int height, int depth, int colorType) {
    if (!impl) {
        // No file backs a created picture, so the name is empty and filename is cleared.
        CreateImpl("", IMAGE_FORMAT_BMP);
        format = IMAGE_FORMAT_BMP;
        filename.Empty();
    }
    // An existing implementation keeps its format; only its block is made anew.
    return impl->Create(width, height, depth, colorType);
}

int CImageFile::GetEffWidth() {
    return impl ? impl->effWidth : 0;
}
int CImageFile::GetWidth() {
    return impl ? impl->width : 0;
}
int CImageFile::GetHeight() {
    return impl ? impl->height : 0;
}
int CImageFile::GetDepth() {
    return impl ? impl->depth : 0;
}
int CImageFile::GetColorType() {
    return impl ? impl->colorType : 0;
}
int CImageFile::Inside(int x, int y) {
    return impl ? impl->Inside(x, y) : 0;
}

int CImageFile::Draw(CDC* dc, int xDest, int yDest, int width, int height, int xSrc, int ySrc) {
    return impl ? impl->Draw(dc, xDest, yDest, width, height, xSrc, ySrc) : 0;
}

int CImageFile::StretchDraw(CDC* dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc,
                            int ySrc, int srcWidth, int srcHeight) {
    if (!impl)
        return 0;
    return impl->StretchDraw(dc, xDest, yDest, destWidth, destHeight, xSrc, ySrc, srcWidth,
                             srcHeight);
}

int CImageFile::GetIndex(int x, int y) {
    return impl ? impl->GetIndex(x, y) : -1;
}

int CImageFile::GetColor(int x, int y, BYTE* r, BYTE* g, BYTE* b) {
    return impl ? impl->GetColor(x, y, r, g, b) : 0;
}

int CImageFile::SetIndex(int x, int y, BYTE index) {
    return impl ? impl->SetIndex(x, y, index) : 0;
}

int CImageFile::SetColor(int x, int y, BYTE r, BYTE g, BYTE b) {
    return impl ? impl->SetColor(x, y, r, g, b) : 0;
}

int CImageFile::SetPalette(int count, const BYTE* red, const BYTE* green, const BYTE* blue) {
    return impl ? impl->SetPalette(count, red, green, blue) : 0;
}

int CImageFile::SetPaletteRGB(int count, const BYTE* rgb) {
    return impl ? impl->SetPaletteRGB(count, rgb) : 0;
}

int CImageFile::AttachPalette(CImagePalette* palette) {
    return impl ? impl->AttachPalette(palette) : 0;
}

CImagePalette* CImageFile::GetPalette() {
    return impl ? impl->imagePalette : nullptr;
}
// Valid means the implementation has a header, as a successful read or Create leaves it.
int CImageFile::IsValid() {
    return impl && impl->lpbi ? 1 : 0;
}
// The pointer stays owned by this object and may be null.
CImageImpl* CImageFile::GetImpl() {
    return impl;
}
BYTE* CImageFile::GetBits() {
    return impl ? impl->bits : nullptr;
}
