// GIF87a writing: one image with a 256-entry global colour table, compressed by our own LZW coder
// (an open-addressing hash table of (pixel, prefix code) strings, codes up to 12 bits, a clear code
// as soon as the table is full).
#include "imagelib/codecs/gif_image.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "imagelib/rgb_lines.h"
#include "platform/base/file_replace.h"
#include "platform/base/message_box.h"

namespace {

constexpr int kHashSize = 5003;
constexpr int kMaxCodeWidth = 12;
constexpr int kCodeLimit = 1 << kMaxCodeWidth;  // 4096
// Doubling 5003 four times reaches 65536: the pixel moves 8 - 4 bits up in the first slot.
constexpr int kHashShift = 4;
constexpr int kPacketLength = 254;
constexpr int kInitialCodeWidth = 9;

// One write: where the pixels come from, and the compressor's tables, bit accumulator and packet.
class GifEncoder {
public:
    GifEncoder(CImageImpl& image, std::FILE* file)
        : image_(image),
          file_(file),
          width_(image.width),
          height_(image.height),
          currentY_(image.height - 1),
          byteRows_(image.depth == 8) {
        if (!byteRows_)
            unpacked_.resize(static_cast<std::size_t>(width_));
    }

    void WriteFile(const IndexColors colors);

private:
    void WriteLe16(int value);
    int NextGifPixel() {
        if (next_ == end_ && !NextLine())
            return -1;
        return *next_++;
    }
    bool NextLine();
    void CompressGifLzw(int initialWidth);
    void ClearHashTable();
    void WriteLzwCode(int code);
    void PutGifByte(int byte);
    void FlushGifPacket();

    CImageImpl& image_;
    std::FILE* file_;

    // Pixel source: the top line of the picture (the last row of the bottom-up block) first, one
    // line at a time. 8-bit lines are read where they lie; narrower ones are unpacked through
    // GetIndex into a line of their own.
    int width_;
    int height_;
    int currentY_;
    bool byteRows_;
    std::vector<BYTE> unpacked_;
    const BYTE* next_ = nullptr;  // the next pixel of the current line
    const BYTE* end_ = nullptr;   // the end of the current line

    // Compressor.
    std::int32_t hashTable_[kHashSize];
    std::uint16_t codeTable_[kHashSize];
    int codeWidth_ = kInitialCodeWidth;
    int maxCode_ = 0;
    int nextCode_ = 0;
    bool clearFlag_ = false;
    int initialWidth_ = kInitialCodeWidth;
    int clearCode_ = 0;
    int endCode_ = 0;
    std::uint32_t accumulator_ = 0;
    int accumulatedBits_ = 0;

    BYTE packet_[kPacketLength];
    int packetCount_ = 0;
};

void GifEncoder::WriteFile(const IndexColors colors) {
    std::fputs("GIF87a", file_);
    WriteLe16(width_);
    WriteLe16(height_);
    // Global colour table present, 8 bits of colour resolution, 2^(7+1) entries.
    std::fputc(0xF7, file_);
    std::fputc(0, file_);  // background colour index
    std::fputc(0, file_);  // pixel aspect ratio
    std::fwrite(colors, 1, sizeof(IndexColors), file_);

    std::fputc(0x2C, file_);
    WriteLe16(0);
    WriteLe16(0);
    WriteLe16(width_);
    WriteLe16(height_);
    std::fputc(0, file_);  // no local table, not interlaced

    std::fputc(8, file_);  // LZW minimum code size
    CompressGifLzw(kInitialCodeWidth);
    std::fputc(0, file_);
    std::fputc(0x3B, file_);
}

void GifEncoder::WriteLe16(int value) {
    std::fputc(value & 0xFF, file_);
    std::fputc((value >> 8) & 0xFF, file_);
}

bool GifEncoder::NextLine() {
    if (currentY_ < 0 || width_ == 0)
        return false;
    const BYTE* line;
    if (byteRows_) {
        line = image_.bits + static_cast<std::size_t>(currentY_) * image_.effWidth;
    } else {
        for (int x = 0; x < width_; ++x) {
            unpacked_[static_cast<std::size_t>(x)] =
                static_cast<BYTE>(image_.GetIndex(x, currentY_));
        }
        line = unpacked_.data();
    }
    --currentY_;
    next_ = line;
    end_ = line + width_;
    return true;
}

void GifEncoder::ClearHashTable() {
    for (std::int32_t& entry : hashTable_) {
        entry = -1;
    }
}

void GifEncoder::CompressGifLzw(int initialWidth) {
    initialWidth_ = initialWidth;
    codeWidth_ = initialWidth;
    maxCode_ = (1 << codeWidth_) - 1;
    clearCode_ = 1 << (initialWidth - 1);
    endCode_ = clearCode_ + 1;
    nextCode_ = clearCode_ + 2;
    clearFlag_ = false;
    packetCount_ = 0;

    int current = NextGifPixel();
    ClearHashTable();
    WriteLzwCode(clearCode_);
    if (current < 0) {
        // A picture without pixels: nothing between the clear code and the end code.
        WriteLzwCode(endCode_);
        return;
    }

    for (int c = NextGifPixel(); c >= 0; c = NextGifPixel()) {
        const std::int32_t key = (static_cast<std::int32_t>(c) << kMaxCodeWidth) + current;
        int slot = (c << kHashShift) ^ current;
        if (hashTable_[slot] == key) {
            current = codeTable_[slot];
            continue;
        }
        if (hashTable_[slot] >= 0) {
            const int displacement = slot == 0 ? 1 : kHashSize - slot;
            bool found = false;
            do {
                slot -= displacement;
                if (slot < 0)
                    slot += kHashSize;
                if (hashTable_[slot] == key) {
                    found = true;
                    break;
                }
            } while (hashTable_[slot] > 0);
            if (found) {
                current = codeTable_[slot];
                continue;
            }
        }
        WriteLzwCode(current);
        current = c;
        if (nextCode_ < kCodeLimit) {
            codeTable_[slot] = static_cast<std::uint16_t>(nextCode_++);
            hashTable_[slot] = key;
        } else {
            ClearHashTable();
            nextCode_ = clearCode_ + 2;
            clearFlag_ = true;
            WriteLzwCode(clearCode_);
        }
    }
    WriteLzwCode(current);
    WriteLzwCode(endCode_);
}

void GifEncoder::WriteLzwCode(int code) {
    accumulator_ &= (std::uint32_t{1} << accumulatedBits_) - 1;
    if (accumulatedBits_ > 0)
        accumulator_ |= static_cast<std::uint32_t>(code) << accumulatedBits_;
    else
        accumulator_ = static_cast<std::uint32_t>(code);
    accumulatedBits_ += codeWidth_;
    while (accumulatedBits_ >= 8) {
        PutGifByte(static_cast<int>(accumulator_ & 0xFF));
        accumulator_ >>= 8;
        accumulatedBits_ -= 8;
    }

    // The width grows one code after the table: the code just written still had the old width.
    if (nextCode_ > maxCode_ || clearFlag_) {
        if (clearFlag_) {
            codeWidth_ = initialWidth_;
            maxCode_ = (1 << codeWidth_) - 1;
            clearFlag_ = false;
        } else {
            ++codeWidth_;
            maxCode_ = codeWidth_ == kMaxCodeWidth ? kCodeLimit : (1 << codeWidth_) - 1;
        }
    }

    if (code == endCode_) {
        while (accumulatedBits_ > 0) {
            PutGifByte(static_cast<int>(accumulator_ & 0xFF));
            accumulator_ >>= 8;
            accumulatedBits_ -= 8;
        }
        FlushGifPacket();
    }
}

void GifEncoder::PutGifByte(int byte) {
    packet_[packetCount_++] = static_cast<BYTE>(byte);
    if (packetCount_ >= kPacketLength)
        FlushGifPacket();
}

void GifEncoder::FlushGifPacket() {
    if (packetCount_ == 0)
        return;
    std::fputc(packetCount_, file_);
    std::fwrite(packet_, 1, static_cast<std::size_t>(packetCount_), file_);
    packetCount_ = 0;
}

}  // namespace

int CGifImageImpl::SaveFile(const CString& name) {
    const char* path = TakeFileName(name);
    if (depth > 8) {
        AfxMessageBox("GIF Images must be 8 bit or less", MB_OK);
        return 0;
    }
    // Run-length encoded rows and depths without whole indices have no pixels to read here.
    if (!HasPlainRows(*this) || width > 0xFFFF || height > 0xFFFF)
        return 0;

    FileReplacement replacement(path);
    if (!replacement.Stream()) {
        AfxMessageBox("Can't open GIF for writing", MB_OK);
        return 0;
    }
    IndexColors colors;
    GetIndexColors(*this, colors);
    // The tables (some 30 KB) stay off the stack.
    auto encoder = std::make_unique<GifEncoder>(*this, replacement.Stream());
    encoder->WriteFile(colors);
    if (!replacement.Commit()) {
        AfxMessageBox("Write Error in GIF file", MB_OK);
        return 0;
    }
    return 1;
}
