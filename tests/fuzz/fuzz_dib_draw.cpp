// Draws arbitrary DIBs with arbitrary rectangles onto a small surface. The input is a 40-byte
// header, 36 bytes of call arguments, a colour table of up to 1024 bytes, then the pixel data.
// The blocks are sized as the drawing calls' callers guarantee (header and table; stride × rows
// or biSizeImage of bits), exactly, so that the sanitizers catch any read beyond them.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gdi/dc.h"
#include "platform/gdi/dib_draw.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_objects.h"

namespace {

constexpr std::size_t kTableBytes = 1024;
constexpr std::uint64_t kMaxBits = 1 << 22;

struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;
    std::int32_t Int() {
        std::int32_t v = 0;
        if (size - pos >= 4)
            std::memcpy(&v, data + pos, 4);
        pos += size - pos >= 4 ? 4 : size - pos;
        return v;
    }
};

std::uint64_t RowsRequired(const BITMAPINFOHEADER& h, bool band, UINT startScan, UINT scanLines) {
    const std::uint64_t rows = h.biHeight < 0 ? -std::int64_t{h.biHeight} : h.biHeight;
    if (!band)
        return rows;
    if (startScan >= rows)
        return 0;
    return std::min<std::uint64_t>(scanLines, rows - startScan);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < sizeof(BITMAPINFOHEADER) + 36)
        return 0;
    BITMAPINFOHEADER h;
    std::memcpy(&h, data, sizeof(h));
    Reader args{data + sizeof(h), 36};
    const int xd = args.Int(), yd = args.Int(), wd = args.Int(), hd = args.Int();
    const int xs = args.Int(), ys = args.Int(), ws = args.Int(), hs = args.Int();
    const std::uint32_t mode = static_cast<std::uint32_t>(args.Int());
    const bool band = mode & 1;
    const UINT colorUse = (mode >> 1) & 1 ? DIB_PAL_COLORS : DIB_RGB_COLORS;
    const DWORD rops[] = {SRCCOPY, SRCAND, SRCPAINT};
    const DWORD rop = rops[((mode >> 2) & 3) % 3];
    // The fourth raster choice is the one-pass masked draw, with index tables from bits 4 to 7.
    const bool masked = ((mode >> 2) & 3) == 3;
    std::uint8_t andIndex[256];
    std::uint8_t orIndex[256];
    for (int i = 0; i < 256; ++i) {
        andIndex[i] = static_cast<std::uint8_t>(i * (2 * ((mode >> 4) & 15) + 1));
        orIndex[i] = static_cast<std::uint8_t>(255 - i);
    }
    const int paletteSize = static_cast<int>((mode >> 8) & 0x1FF);  // 0: none selected
    const UINT startScan = (mode >> 17) & 0xFF;
    const UINT scanLines = (mode >> 25) & 0x7F;

    const std::uint8_t* rest = data + sizeof(h) + 36;
    std::size_t restSize = size - sizeof(h) - 36;
    const std::size_t tableBytes = std::min(restSize, kTableBytes);
    const std::size_t headerExtra =
        h.biSize > sizeof(h) && h.biSize <= 124 ? h.biSize - sizeof(h) : 0;
    std::vector<std::uint8_t> header(sizeof(h) + headerExtra + kTableBytes, 0);
    std::memcpy(header.data(), &h, sizeof(h));
    std::memcpy(header.data() + sizeof(h), rest, std::min(tableBytes, headerExtra + kTableBytes));
    rest += tableBytes;
    restSize -= tableBytes;

    std::vector<std::uint8_t> bits;
    if (h.biCompression == BI_RLE8 || h.biCompression == BI_RLE4) {
        const DWORD used = static_cast<DWORD>(std::min<std::uint64_t>(h.biSizeImage, restSize));
        reinterpret_cast<BITMAPINFOHEADER*>(header.data())->biSizeImage = used;
        bits.assign(rest, rest + used);
    } else if (h.biWidth > 0) {
        const std::uint64_t stride = ((std::uint64_t(h.biWidth) * h.biBitCount + 31) / 32) * 4;
        const std::uint64_t rows = RowsRequired(h, band, startScan, scanLines);
        if (rows > 0 && stride > kMaxBits / rows)
            return 0;
        bits.assign(stride * rows, 0);
        if (!bits.empty())
            std::memcpy(bits.data(), rest, std::min<std::uint64_t>(bits.size(), restSize));
    }
    if (bits.empty())
        bits.push_back(0);  // a valid pointer; the header says what may be read

    CPalette palette;  // outlives the device context it is selected into
    Surface surface;
    surface.Resize(48, 32);
    MemoryDC dc(&surface);
    if (paletteSize > 0 && paletteSize <= 256) {
        std::vector<std::uint8_t> lp(4 + 4 * paletteSize, 0x5A);
        reinterpret_cast<LOGPALETTE*>(lp.data())->palVersion = 0x300;
        reinterpret_cast<LOGPALETTE*>(lp.data())->palNumEntries = static_cast<WORD>(paletteSize);
        palette.Attach(CreatePalette(reinterpret_cast<LOGPALETTE*>(lp.data())));
        dc.SelectPalette(&palette, FALSE);
    }
    const auto* info = reinterpret_cast<const BITMAPINFO*>(header.data());
    if (band) {
        SetDIBitsToDevice(dc.m_hDC, xd, yd, static_cast<DWORD>(wd), static_cast<DWORD>(hd), xs, ys,
                          startScan, scanLines, bits.data(), info, colorUse);
    } else if (masked) {
        StretchDIBitsMasked(dc.m_hDC, xd, yd, wd, hd, xs, ys, ws, hs, bits.data(), info, colorUse,
                            andIndex, orIndex);
    } else {
        StretchDIBits(dc.m_hDC, xd, yd, wd, hd, xs, ys, ws, hs, bits.data(), info, colorUse, rop);
    }
    for (std::uint32_t p : surface.pixels) {
        if ((p >> 24) != 0xFF)
            __builtin_trap();  // the surface stays opaque
    }
    return 0;
}
