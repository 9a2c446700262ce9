/*
 * Reads a bitmap from a file or from memory into the image. Each read first releases the previous
 * block and palette. TakeBlock then adopts the new block, takes the size, depth, pixel pointer and
 * row stride from it, and attaches a palette when one can be built from the block.
 */
#include "imagelib/codecs/bmp_image.h"

#include "imagelib/codecs/bmp_file.h"
#include "platform/gdi/gdi_objects.h"  // HPALETTE to HGDIOBJ

int CBmpImageImpl::Read(const CString& name, const PictureRead& /*read*/) {
    const char* path = TakeFileName(name);
    ReleaseBlock();
    ReleasePalette();
    return TakeBlock(ReadDibFile(path));
}

int CBmpImageImpl::ReadMemory(const void* data, std::size_t size) {
    ReleaseBlock();
    ReleasePalette();
    return TakeBlock(ReadDibMemory(data, size));
}

int CBmpImageImpl::TakeBlock(BITMAPINFOHEADER* block) {
    // lpbi is set even when null, so a failed read leaves the image without a picture.
    lpbi = block;
    if (!lpbi)
        return 0;
    width = lpbi->biWidth;
    height = lpbi->biHeight;
    depth = lpbi->biBitCount;
    bits = reinterpret_cast<BYTE*>(lpbi) + DibPixelOffset(lpbi);
    effWidth = static_cast<int>(DibStride(depth, width));
    // Without a table a picture gets the colour type that Create would give it.
    colorType = depth <= 8 ? COLOR_TYPE_GRAY : COLOR_TYPE_RGB;
    HPALETTE palette = CreateDibPalette(lpbi, 0);
    // Without a palette the colour type set from the depth stands.
    if (!palette)
        return 1;
    imagePalette = new CImagePalette;
    imagePalette->Attach(palette);
    FillDibColorTable(lpbi, palette, 1);
    colorType = COLOR_TYPE_PALETTE;
    return 1;
}
