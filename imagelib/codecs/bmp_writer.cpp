/*
 * Saves the block as a bitmap file, filling its colour table from the palette with flag 0 before
 * writing and with flag 1 afterwards.
 */
#include "imagelib/codecs/bmp_image.h"

#include "imagelib/codecs/bmp_file.h"
#include "platform/gdi/gdi_objects.h"  // HPALETTE

int CBmpImageImpl::SaveFile(const CString& name) {
    const char* path = TakeFileName(name);
    HPALETTE palette = imagePalette ? static_cast<HPALETTE>(*imagePalette) : nullptr;
    FillDibColorTable(lpbi, palette, 0);
    const int result = WriteDibFile(path, lpbi);
    FillDibColorTable(lpbi, palette, 1);
    return result;
}
