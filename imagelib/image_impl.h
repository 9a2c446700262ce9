// A picture in memory: one packed DIB (header, colour table, bottom-up rows) and its palette.
#pragma once

#include <atomic>

#include "imagelib/image_palette.h"
#include "imagelib/packed_dib.h"
#include "imagelib/pixel_rows.h"
#include "platform/base/cstring.h"
#include "platform/gdi/dib_types.h"

class CDC;

inline constexpr int COLOR_MASK_PALETTE = 1;
inline constexpr int COLOR_MASK_COLOR = 2;
inline constexpr int COLOR_MASK_ALPHA = 4;
inline constexpr int COLOR_TYPE_GRAY = 0;
inline constexpr int COLOR_TYPE_RGB = 2;
inline constexpr int COLOR_TYPE_PALETTE = 3;

// What a reader may do beyond reading a picture as it is stored, for a show that turns and
// shrinks what it reads anyway; readers without such a choice ignore it.
struct PictureReadHints {
    // Colour JPEGs at 24 bits, not reduced to 128 colours, and transparency composited over
    // `background` instead of the fixed kAlphaBackground of 128 colours.
    bool fullColor = false;
    bool upright = false;  // find how the picture is stored turned (CImageImpl::orientation)
    // A picture larger than fitWidth × fitHeight (upright) is shrunk to fit inside it afterwards:
    // a reader may give a smaller picture as long as it stays at least as large as that fit (a
    // JPEG decoded at a fraction of its size). 0 × 0: full size.
    int fitWidth = 0;
    int fitHeight = 0;
    COLORREF background = kAlphaBackground;  // 0x00BBGGRR, the show's own, in full colour only

    // What the read composites transparency over.
    COLORREF AlphaBackground() const { return fullColor ? background : kAlphaBackground; }
};

// One read's arguments beyond the file: the hints, and the flag another thread sets to stop it.
struct PictureRead {
    PictureReadHints hints;
    const std::atomic<bool>* cancel = nullptr;

    // Whether the read was asked to stop: readers look between rows and then fail at once, as
    // for a damaged file.
    bool Cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
};

class CImageImpl {
public:
    CImageImpl() = default;
    CImageImpl(const CImageImpl&) = delete;
    CImageImpl& operator=(const CImageImpl&) = delete;
    virtual ~CImageImpl();

    virtual int Inside(int x, int y);
    // Returns the new row stride, 0 when no block could be made.
    virtual int Create(int width, int height, int depth, int colorType);
    // Depths 1, 2 and 4 read and write the pixel's own bits (most significant bits leftmost),
    // depth 8 the pixel's byte; -1 and 0 outside the picture, for other depths and for
    // run-length encoded rows.
    virtual int GetIndex(int x, int y);
    virtual int GetColor(int x, int y, BYTE* r, BYTE* g, BYTE* b);
    virtual int SetIndex(int x, int y, int index);
    virtual int SetColor(int x, int y, BYTE r, BYTE g, BYTE b);
    // Reads name (empty: the file named before) with the format's reader; orientation starts at 1.
    // The reader's result, 0 for an implementation without one.
    int ReadFile(const CString& name, const PictureRead& read = {});
    virtual int SaveFile(const CString& name);

    // Palettes.
    int SetPalette(int count, const BYTE* red, const BYTE* green, const BYTE* blue);
    // At most 256 triples; more are refused with 0.
    int SetPaletteRGB(int count, const BYTE* rgb);
    int AttachPalette(CImagePalette* palette);
    // A grey palette of levels entries (at most 256), from black towards white.
    int SetGrayPalette(int levels);

    // Drawing onto a device context.
    int Draw(CDC* dc, int xDest, int yDest, int width, int height, int xSrc, int ySrc);
    int StretchDraw(CDC* dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc,
                    int ySrc, int srcWidth, int srcHeight);
    // Whether the drawing calls write every pixel of their destination rectangle.
    bool PaintsWholeRect() const;

    BYTE* bits = nullptr;
    int width = 0;
    int height = 0;
    int depth = 0;
    int colorType = 0;
    int effWidth = 0;
    BITMAPINFOHEADER* lpbi = nullptr;
    int transparentIndex = -1;
    CImagePalette* imagePalette = nullptr;
    // How the stored picture must be turned to stand upright, as an Exif orientation (1 to 8):
    // set by a reader asked for it (PictureReadHints::upright) that found one, else 1.
    int orientation = 1;

protected:
    // The format's reader, behind ReadFile.
    virtual int Read(const CString& name, const PictureRead& read);
    // Unlocks and frees the block, deletes the palette.
    void ReleaseBlock();
    void ReleasePalette();

private:
    // The address of the byte that holds pixel (x, y), or null when the pixel is outside or the
    // rows are not plain (no block, run-length encoded).
    BYTE* PixelAddress(int x, int y);
};

class CFileImageImpl : public CImageImpl {
public:
    explicit CFileImageImpl(const CString& name) : filename(name) {}

    CString filename;

protected:
    // The start of every ReadFile and SaveFile: a name that is not empty replaces filename, and
    // filename is the file read or written.
    const char* TakeFileName(const CString& name) {
        if (!name.IsEmpty()) {
            filename = name;
        }
        return filename;
    }
};
