// The one image type the rest of the program handles: a file name, a format and the
// implementation of that format, to which every picture operation is forwarded.
#pragma once

#include <atomic>

#include "imagelib/image_format.h"
#include "imagelib/image_impl.h"
#include "platform/base/cstring.h"

class CImageFile {
public:
    // Opens name in format (IMAGE_FORMAT_UNKNOWN: the format of its extension); success shows
    // afterwards as IsValid. Given cancel, the read stops early, and fails, once *cancel is set
    // (by another thread); given hints, the reader may use them.
    CImageFile(const CString& name, int format, const std::atomic<bool>* cancel = nullptr,
               const PictureReadHints* hints = nullptr);
    CImageFile(const CImageFile&) = delete;
    CImageFile& operator=(const CImageFile&) = delete;
    virtual ~CImageFile();

    // Without an implementation the forwarding operations give a neutral result: 0, -1 from
    // GetIndex, null from GetPalette and GetBits.
    virtual int GetEffWidth();
    virtual int GetWidth();
    virtual int GetHeight();
    virtual int GetDepth();
    virtual int GetColorType();
    virtual int Inside(int x, int y);
    // Makes a BMP implementation first when there is none.
    virtual int Create(int width, int height, int depth, int colorType);
    // The factory: replaces the implementation by a new one of format; 0 when format has none.
    virtual int CreateImpl(const CString& name, int format);
    virtual int Draw(CDC* dc, int xDest, int yDest, int width, int height, int xSrc, int ySrc);
    virtual int StretchDraw(CDC* dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc,
                            int ySrc, int srcWidth, int srcHeight);
    virtual int GetIndex(int x, int y);
    virtual int GetColor(int x, int y, BYTE* r, BYTE* g, BYTE* b);
    virtual int SetIndex(int x, int y, BYTE index);
    virtual int SetColor(int x, int y, BYTE r, BYTE g, BYTE b);
    virtual int SetPalette(int count, const BYTE* red, const BYTE* green, const BYTE* blue);
    virtual int SetPaletteRGB(int count, const BYTE* rgb);
    virtual int AttachPalette(CImagePalette* palette);
    virtual CImagePalette* GetPalette();
    virtual int IsValid();
    virtual CImageImpl* GetImpl();
    virtual BYTE* GetBits();

    // Reads name; the implementation is kept when the format stays the same. Returns the reader's
    // result, 0 when the format has no implementation.
    int Open(const CString& name, int format, const std::atomic<bool>* cancel = nullptr,
             const PictureReadHints* hints = nullptr);

    int format = IMAGE_FORMAT_UNKNOWN;
    CString filename;
    CImageImpl* impl = nullptr;
};
