#include "imagelib/codecs/bmp_file.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "imagelib/packed_dib.h"
#include "platform/base/file_replace.h"
#include "platform/base/global_memory.h"
#include "platform/base/regular_file.h"

static_assert(std::endian::native == std::endian::little,
              "the bitmap structures are read and written in memory order");

namespace {

constexpr WORD kFileType = 0x4D42;  // "BM"
constexpr std::size_t kFileHeaderBytes = sizeof(BITMAPFILEHEADER);
constexpr std::size_t kInfoHeaderBytes = sizeof(BITMAPINFOHEADER);
constexpr std::size_t kCoreHeaderBytes = sizeof(BITMAPCOREHEADER);
constexpr std::size_t kMaskBytes = 3 * sizeof(DWORD);
constexpr std::size_t kMaxTableEntries = 256;
constexpr std::size_t kWritePiece = 32768;

// The compressions that drawing understands, each at its own depths.
bool IsSupportedCompression(DWORD compression, int depth) {
    switch (compression) {
        case BI_RGB:
            return true;
        case BI_RLE8:
            return depth == 8;
        case BI_RLE4:
            return depth == 4;
        case BI_BITFIELDS:
            return depth == 16 || depth == 32;
        default:
            return false;
    }
}

// A core header widened to an info header.
BITMAPINFOHEADER FromCoreHeader(const BYTE* raw) {
    BITMAPCOREHEADER core;
    std::memcpy(&core, raw, sizeof(core));
    BITMAPINFOHEADER header{};
    header.biSize = kInfoHeaderBytes;
    header.biWidth = core.bcWidth;
    header.biHeight = core.bcHeight;
    header.biPlanes = core.bcPlanes;
    header.biBitCount = core.bcBitCount;
    return header;
}

// Everything read from the headers that the block is built from.
struct DibFileFacts {
    BITMAPINFOHEADER header;    // as the block will hold it
    std::uint64_t start;        // position of the file header (or of the bitmap header)
    std::uint64_t headerStart;  // position of the bitmap header
    std::uint64_t headerBytes;  // its size in the file
    DWORD fileOffBits;          // 0 without a file header
    std::size_t entryBytes;     // 3 after a core header, else 4
    DWORD fileEntries;          // colour entries in the file
    bool topDown;
};

bool ReadHeaders(ByteSource& source, DibFileFacts* facts) {
    facts->start = source.Tell();
    BITMAPFILEHEADER fileHeader;
    if (source.Read(&fileHeader, kFileHeaderBytes) != kFileHeaderBytes)
        return false;
    facts->fileOffBits = 0;
    if (fileHeader.bfType == kFileType) {
        facts->fileOffBits = fileHeader.bfOffBits;
    } else if (!source.Seek(facts->start)) {
        return false;
    }
    facts->headerStart = source.Tell();
    BYTE raw[kInfoHeaderBytes];
    if (source.Read(raw, sizeof(raw)) != sizeof(raw))
        return false;
    BITMAPINFOHEADER& h = facts->header;
    std::memcpy(&h, raw, sizeof(h));
    if (h.biSize == kCoreHeaderBytes) {
        h = FromCoreHeader(raw);
        facts->headerBytes = kCoreHeaderBytes;
        facts->entryBytes = sizeof(RGBTRIPLE);
    } else if (h.biSize >= kInfoHeaderBytes) {
        facts->headerBytes = h.biSize;
        facts->entryBytes = sizeof(RGBQUAD);
        h.biSize = kInfoHeaderBytes;
    } else {
        return false;
    }
    return facts->headerStart + facts->headerBytes <= source.Size();
}

// Checks the shape against what drawing takes and the bounds; makes the height positive.
bool CheckShape(DibFileFacts* facts) {
    BITMAPINFOHEADER& h = facts->header;
    const int depth = h.biBitCount;
    if (!IsDibDepth(depth) || !IsSupportedCompression(h.biCompression, depth))
        return false;
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN)
        return false;
    facts->topDown = h.biHeight < 0;
    if (facts->topDown && IsRunLength(h.biCompression))
        return false;  // runs need bottom-up rows
    h.biHeight = std::abs(h.biHeight);
    if (!FitsPictureBounds(depth, h.biWidth, h.biHeight))
        return false;
    const DWORD allowed = depth <= 8 ? DWORD{1} << depth : kMaxTableEntries;
    facts->fileEntries = DibColorCount(&h);
    return facts->fileEntries <= allowed;
}

// Pixel bytes of the block: all rows for uncompressed pictures; for run-length data what the
// header declares, cut to what the file holds.
bool SizePixelData(const ByteSource& source, std::uint64_t offset, BITMAPINFOHEADER* h) {
    const std::uint64_t rows = static_cast<std::uint64_t>(DibStride(h->biBitCount, h->biWidth)) *
                               static_cast<std::uint64_t>(h->biHeight);
    if (!IsRunLength(h->biCompression)) {
        h->biSizeImage = static_cast<DWORD>(rows);
        return true;
    }
    const std::uint64_t declared = h->biSizeImage ? h->biSizeImage : rows;
    const std::uint64_t available = offset < source.Size() ? source.Size() - offset : 0;
    const std::uint64_t bytes =
        std::min({declared, available, std::uint64_t{kMaxGlobalBlockBytes}});
    h->biSizeImage = static_cast<DWORD>(bytes);
    return bytes > 0;
}

// Widens n (blue, green, red) triples at the start of table into RGBQUADs, last entry first.
void WidenCoreTable(BYTE* table, std::size_t n) {
    for (std::size_t i = n; i-- > 0;) {
        const BYTE blue = table[3 * i], green = table[3 * i + 1], red = table[3 * i + 2];
        table[4 * i] = blue;
        table[4 * i + 1] = green;
        table[4 * i + 2] = red;
        table[4 * i + 3] = 0;
    }
}

// Reads the masks of a BI_BITFIELDS file (inside a long header, or behind a 40-byte one) into
// place behind the block's header; returns where the file's colour table starts, or 0.
std::uint64_t ReadMasks(ByteSource& source, const DibFileFacts& facts, BYTE* masks) {
    const bool insideHeader = facts.headerBytes >= kInfoHeaderBytes + kMaskBytes;
    const std::uint64_t at = facts.headerStart + kInfoHeaderBytes;
    if (!source.Seek(at) || source.Read(masks, kMaskBytes) != kMaskBytes)
        return 0;
    return insideHeader ? facts.headerStart + facts.headerBytes : at + kMaskBytes;
}

BITMAPINFOHEADER* NewLockedBlock(std::size_t bytes) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    return memory ? static_cast<BITMAPINFOHEADER*>(GlobalLock(memory)) : nullptr;
}

// Turns top-down rows into bottom-up order in place.
void FlipRows(BYTE* rows, std::size_t stride, std::size_t height) {
    for (std::size_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(rows + top * stride, rows + (top + 1) * stride, rows + bottom * stride);
    }
}

}  // namespace

BITMAPINFOHEADER* ReadDibHeader(ByteSource& source, DibPixelLayout* layout) {
    DibFileFacts facts{};
    if (!ReadHeaders(source, &facts) || !CheckShape(&facts))
        return nullptr;
    BITMAPINFOHEADER& h = facts.header;
    const bool bitfields = h.biCompression == BI_BITFIELDS;
    // The block keeps the table only where it holds colours; a BI_BITFIELDS block holds masks.
    h.biClrUsed = bitfields ? 0 : facts.fileEntries;
    const std::size_t tableBytes = bitfields ? kMaskBytes : std::size_t{4} * h.biClrUsed;

    BITMAPINFOHEADER* lpbi = NewLockedBlock(kInfoHeaderBytes + tableBytes);
    if (!lpbi)
        return nullptr;
    BYTE* table = reinterpret_cast<BYTE*>(lpbi) + kInfoHeaderBytes;
    std::uint64_t tableStart = facts.headerStart + facts.headerBytes;
    if (bitfields)
        tableStart = ReadMasks(source, facts, table);
    const std::size_t fileTableBytes = facts.entryBytes * facts.fileEntries;
    bool ok = tableStart != 0;
    if (ok && !bitfields && fileTableBytes > 0) {
        ok = source.Seek(tableStart) && source.Read(table, fileTableBytes) == fileTableBytes;
        if (facts.entryBytes == sizeof(RGBTRIPLE))
            WidenCoreTable(table, facts.fileEntries);
    }
    layout->topDown = facts.topDown;
    layout->offset =
        facts.fileOffBits ? facts.start + facts.fileOffBits : tableStart + fileTableBytes;
    ok = ok && SizePixelData(source, layout->offset, &h) && source.Seek(layout->offset);
    if (!ok) {
        FreeDib(lpbi);
        return nullptr;
    }
    std::memcpy(lpbi, &h, sizeof(h));
    return lpbi;
}

BITMAPINFOHEADER* ReadDib(ByteSource& source) {
    DibPixelLayout layout;
    BITMAPINFOHEADER* lpbi = ReadDibHeader(source, &layout);
    if (!lpbi)
        return nullptr;
    const std::size_t pixelOffset = DibPixelOffset(lpbi);
    const std::size_t pixelBytes = lpbi->biSizeImage;
    HGLOBAL memory = GlobalHandle(lpbi);
    GlobalUnlock(memory);
    HGLOBAL enlarged = GlobalReAlloc(memory, pixelOffset + pixelBytes, GMEM_MOVEABLE);
    if (!enlarged) {
        GlobalFree(memory);
        return nullptr;
    }
    lpbi = static_cast<BITMAPINFOHEADER*>(GlobalLock(enlarged));
    BYTE* pixels = reinterpret_cast<BYTE*>(lpbi) + pixelOffset;
    // A cut-off file keeps the rows it has; the rest of the picture is zero.
    const std::size_t got = source.Read(pixels, pixelBytes);
    std::memset(pixels + got, 0, pixelBytes - got);
    if (layout.topDown) {
        FlipRows(pixels, static_cast<std::size_t>(DibStride(lpbi->biBitCount, lpbi->biWidth)),
                 static_cast<std::size_t>(lpbi->biHeight));
    }
    return lpbi;
}

BITMAPINFOHEADER* ReadDibFile(const char* name) {
    std::FILE* file = OpenRegularFileStream(name);
    if (!file)
        return nullptr;
    FileByteSource source(file);
    BITMAPINFOHEADER* lpbi = ReadDib(source);
    std::fclose(file);
    return lpbi;
}

BITMAPINFOHEADER* ReadDibMemory(const void* data, std::size_t size) {
    MemoryByteSource source(data, size);
    return ReadDib(source);
}

std::size_t DibColorTableSize(const BITMAPINFOHEADER* lpbi) {
    const std::size_t entryBytes = lpbi->biSize == kCoreHeaderBytes ? 3 : 4;
    return entryBytes * DibColorCount(lpbi);
}

std::size_t WriteChunked(std::FILE* file, const void* data, std::size_t count) {
    const auto* p = static_cast<const BYTE*>(data);
    std::size_t left = count;
    while (left > kWritePiece) {
        if (std::fwrite(p, 1, kWritePiece, file) != kWritePiece)
            return 0;
        p += kWritePiece;
        left -= kWritePiece;
    }
    if (left > 0 && std::fwrite(p, 1, left, file) != left)
        return 0;
    return count;
}

int WriteDibFile(const char* name, const BITMAPINFOHEADER* lpbi) {
    if (!lpbi)
        return 0;
    const std::size_t pixelOffset = DibPixelOffset(lpbi);
    const std::size_t count = pixelOffset + lpbi->biSizeImage;
    // A header that claims more than its block holds is never written out of bounds.
    if (count > GlobalSize(GlobalHandle(lpbi)))
        return 0;
    FileReplacement replacement(name);
    std::FILE* file = replacement.Stream();
    if (!file)
        return 0;
    BITMAPFILEHEADER fileHeader{};
    fileHeader.bfType = kFileType;
    fileHeader.bfSize = static_cast<DWORD>(kFileHeaderBytes + count);
    fileHeader.bfOffBits = static_cast<DWORD>(kFileHeaderBytes + pixelOffset);
    const bool ok = std::fwrite(&fileHeader, 1, kFileHeaderBytes, file) == kFileHeaderBytes &&
                    WriteChunked(file, lpbi, count) == count;
    return ok && replacement.Commit() ? 1 : 0;
}
