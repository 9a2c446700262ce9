#include "imagelib/codecs/gif_decoder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "imagelib/byte_source.h"
#include "imagelib/image_impl.h"

namespace {

constexpr std::size_t kReadAheadSize = 16384;
constexpr int kMaxCodeWidth = 12;
constexpr int kMaxCodes = 1 << kMaxCodeWidth;
constexpr int kMaxColors = 256;
constexpr std::size_t kMaxSubBlock = 255;

constexpr int kExtensionIntroducer = 0x21;
constexpr int kImageSeparator = 0x2C;
constexpr int kGraphicControlLabel = 0xF9;
constexpr BYTE kColorTableFlag = 0x80;
constexpr BYTE kInterlaceFlag = 0x40;
constexpr BYTE kTransparentFlag = 0x01;

// Every byte of the stream comes through this read-ahead buffer. Past the end of the data it says
// so (-1, short counts) instead of serving older buffer contents.
class GifByteSource {
public:
    explicit GifByteSource(ByteSource& stream) : stream_(stream) {}

    // 0..255, or -1 at the end of the data.
    int ReadByte() {
        if (pos_ == end_ && !Refill())
            return -1;
        return buffer_[pos_++];
    }

    // Copies up to count bytes into target; returns how many there were.
    std::size_t Read(BYTE* target, std::size_t count) {
        std::size_t done = 0;
        while (done < count && (pos_ < end_ || Refill())) {
            const std::size_t n = std::min(count - done, end_ - pos_);
            std::memcpy(target + done, buffer_ + pos_, n);
            pos_ += n;
            done += n;
        }
        return done;
    }

    // Moves forward by count bytes, or to the end of the data.
    void Skip(std::size_t count) {
        while (count > 0 && (pos_ < end_ || Refill())) {
            const std::size_t n = std::min(count, end_ - pos_);
            pos_ += n;
            count -= n;
        }
    }

    // Up to count bytes in one piece: in place when the buffer holds them whole, else copied into
    // scratch (room for count bytes). taken receives how many there were.
    const BYTE* Take(std::size_t count, BYTE* scratch, std::size_t& taken) {
        if (end_ - pos_ >= count) {
            const BYTE* data = buffer_ + pos_;
            pos_ += count;
            taken = count;
            return data;
        }
        taken = Read(scratch, count);
        return scratch;
    }

private:
    bool Refill() {
        pos_ = 0;
        end_ = stream_.Read(buffer_, kReadAheadSize);
        return end_ > 0;
    }

    ByteSource& stream_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    BYTE buffer_[kReadAheadSize];
};

// The rows of the picture in the order the image data fills them, from the top of the picture
// (the last row of the bottom-up block): one pass over all rows, or the four interlace passes.
class GifRows {
public:
    GifRows(BYTE* bits, int height, int stride, bool interlaced)
        : bits_(bits),
          height_(height),
          stride_(static_cast<std::size_t>(stride)),
          passes_(interlaced ? kInterlacePasses : kSinglePass),
          passCount_(interlaced ? 4 : 1) {}

    // The first row on the first call, then each following row; null after the last.
    BYTE* Next() {
        if (pass_ == passCount_)
            return nullptr;
        if (pass_ >= 0)
            row_ += passes_[pass_].step;
        while (pass_ < 0 || row_ >= height_) {
            if (++pass_ == passCount_)
                return nullptr;
            row_ = passes_[pass_].start;
        }
        return bits_ + static_cast<std::size_t>(height_ - 1 - row_) * stride_;
    }

private:
    struct Pass {
        int start;
        int step;
    };
    static constexpr Pass kInterlacePasses[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
    static constexpr Pass kSinglePass[] = {{0, 1}};

    BYTE* bits_;
    int height_;
    std::size_t stride_;
    const Pass* passes_;
    int passCount_;
    int pass_ = -1;
    int row_ = 0;
};

struct ByteSpan {
    const BYTE* data = nullptr;
    std::size_t size = 0;
};

// One read: the state of the block parser and of the LZW decoder.
class GifDecoder {
public:
    GifDecoder(CImageImpl& image, ByteSource& stream, const PictureRead& read)
        : image_(image), read_(read), source_(stream) {}

    int Read();

private:
    bool ReadColorTable();
    bool ReadExtension();
    void SkipSubBlocks();
    int ReadImage();
    void SetGifPalette();
    bool DecodeGifLzw(GifRows& rows, int lineWidth);
    ByteSpan NextSubBlock();

    CImageImpl& image_;
    const PictureRead& read_;
    GifByteSource source_;
    BYTE colorTable_[3 * kMaxColors];
    int colorCount_ = 0;
    bool hasColorTable_ = false;

    // The string of code c is the string of prefix_[c] followed by suffix_[c]; first_[c] is its
    // first byte and length_[c] its length. Codes below the clear code stand for themselves.
    std::uint16_t prefix_[kMaxCodes];
    BYTE suffix_[kMaxCodes];
    BYTE first_[kMaxCodes];
    std::uint16_t length_[kMaxCodes];
    BYTE stringBuffer_[kMaxCodes];
    BYTE subBlock_[kMaxSubBlock];
    bool dataEnded_ = false;
};

int GifDecoder::Read() {
    BYTE header[13];
    const std::size_t got = source_.Read(header, sizeof header);
    if (got < 4 || std::memcmp(header, "GIF8", 4) != 0)
        return 0;
    if (got < sizeof header)
        return 1;
    const BYTE flags = header[10];
    colorCount_ = 2 << (flags & 7);
    hasColorTable_ = (flags & kColorTableFlag) != 0;
    if (hasColorTable_ && !ReadColorTable())
        return 1;
    for (;;) {
        switch (source_.ReadByte()) {
            case kExtensionIntroducer:
                if (!ReadExtension())
                    return 1;
                break;
            case kImageSeparator:
                // A later image would only replace this one.
                return ReadImage();
            default:  // the trailer, anything else, or the end of the file
                return 1;
        }
    }
}

bool GifDecoder::ReadColorTable() {
    const std::size_t size = 3 * static_cast<std::size_t>(colorCount_);
    return source_.Read(colorTable_, size) == size;
}

bool GifDecoder::ReadExtension() {
    const int label = source_.ReadByte();
    if (label < 0)
        return false;
    if (label == kGraphicControlLabel) {
        const int size = source_.ReadByte();
        if (size < 0)
            return false;
        BYTE control[4];
        if (source_.Read(control, sizeof control) != static_cast<std::size_t>(size))
            return false;
        if (control[0] & kTransparentFlag)
            image_.transparentIndex = control[3];
    }
    SkipSubBlocks();
    return true;
}

void GifDecoder::SkipSubBlocks() {
    for (int size = source_.ReadByte(); size > 0; size = source_.ReadByte()) {
        source_.Skip(static_cast<std::size_t>(size));
    }
}

int GifDecoder::ReadImage() {
    BYTE descriptor[9];
    if (source_.Read(descriptor, sizeof descriptor) != sizeof descriptor)
        return 1;
    const int width = descriptor[4] | descriptor[5] << 8;
    const int height = descriptor[6] | descriptor[7] << 8;
    const BYTE flags = descriptor[8];
    if (flags & kColorTableFlag) {
        colorCount_ = 2 << (flags & 7);
        hasColorTable_ = true;
        if (!ReadColorTable())
            return 1;
    }
    image_.Create(width, height, 8, -1);
    if (!image_.lpbi)
        return 0;
    if (hasColorTable_)
        SetGifPalette();
    if (width > 0) {
        GifRows rows(image_.bits, height, image_.effWidth, (flags & kInterlaceFlag) != 0);
        if (!DecodeGifLzw(rows, width))
            return 0;
    }
    return 1;
}

// Transparent drawing masks the picture with the palette's pure black and pure white: the
// transparent entry turns black and white fills the entries beyond the table, or entry 255 when the
// table is full and has no white.
void GifDecoder::SetGifPalette() {
    BYTE red[kMaxColors] = {};
    BYTE green[kMaxColors] = {};
    BYTE blue[kMaxColors] = {};
    auto set = [&](int i, BYTE level) { red[i] = green[i] = blue[i] = level; };
    auto holds = [&](BYTE level) {
        for (int i = 0; i < kMaxColors; ++i) {
            if (red[i] == level && green[i] == level && blue[i] == level)
                return true;
        }
        return false;
    };
    bool white = false;
    for (int i = 0; i < colorCount_; ++i) {
        red[i] = colorTable_[3 * i];
        green[i] = colorTable_[3 * i + 1];
        blue[i] = colorTable_[3 * i + 2];
        white = white || (red[i] == 255 && green[i] == 255 && blue[i] == 255);
    }
    const int transparent = image_.transparentIndex;
    if (transparent < 0 || transparent >= kMaxColors) {
        image_.SetPalette(colorCount_, red, green, blue);
        return;
    }
    // In full colour the transparent entry takes the background's colour and the picture draws
    // opaque, as pictures with alpha are composited: it then stays right when shrunk in colour,
    // where the mask would be averaged into black.
    if (read_.hints.fullColor) {
        const COLORREF background = read_.hints.AlphaBackground();
        red[transparent] = GetRValue(background);
        green[transparent] = GetGValue(background);
        blue[transparent] = GetBValue(background);
        image_.transparentIndex = -1;
        image_.SetPalette(std::max(colorCount_, transparent + 1), red, green, blue);
        return;
    }
    set(transparent, 0);
    for (int i = colorCount_; i < kMaxColors; ++i)
        set(i, 255);
    if (colorCount_ < kMaxColors)
        white = true;
    if (!white)
        set(kMaxColors - 1, 255);
    // Those steps can lose black (a transparent index beyond the table is whitened with the rest,
    // white on entry 255 covers a transparent 255) or white (the only white entry was the
    // transparent one): put back the one that is missing, keeping the other.
    if (!holds(0))
        set(transparent, 0);
    if (!holds(255))
        set(transparent == kMaxColors - 1 ? kMaxColors - 2 : kMaxColors - 1, 255);
    image_.SetPalette(kMaxColors, red, green, blue);
}

// The next data sub-block of the image; empty at the end of the data: a sub-block of size 0 (the
// terminator, or one before the end code) or the end of the file.
ByteSpan GifDecoder::NextSubBlock() {
    if (dataEnded_)
        return {};
    const int size = source_.ReadByte();
    std::size_t taken = 0;
    const BYTE* data =
        size > 0 ? source_.Take(static_cast<std::size_t>(size), subBlock_, taken) : nullptr;
    if (taken == 0)
        dataEnded_ = true;
    return {data, taken};
}

// Decodes the image data into the rows until the end code, the end of the data or the last row.
// A damaged stream keeps what was decoded and leaves the rest as Create left it (zero), as does a
// minimum code size outside 2..9: the picture is read either way. False only when the read was
// cancelled, which is looked at before each row.
bool GifDecoder::DecodeGifLzw(GifRows& rows, int lineWidth) {
    const int minCodeSize = source_.ReadByte();
    if (minCodeSize < 0)
        return true;
    if (minCodeSize < 2 || minCodeSize > 9)
        return true;
    BYTE* out = nullptr;
    BYTE* rowEnd = nullptr;
    auto nextRow = [&] {
        out = rows.Next();
        rowEnd = out ? out + lineWidth : nullptr;
        return out != nullptr;
    };
    if (read_.Cancelled())
        return false;
    if (!nextRow())
        return true;

    const int clearCode = 1 << minCodeSize;
    const int endCode = clearCode + 1;
    const int firstFree = clearCode + 2;
    for (int c = 0; c < clearCode; ++c) {
        suffix_[c] = first_[c] = static_cast<BYTE>(c);
        length_[c] = 1;
    }
    int codeWidth = minCodeSize + 1;
    int codeLimit = 1 << codeWidth;
    int nextSlot = firstFree;
    int previous = -1;  // none: the start of the data, or just after a clear code

    std::uint32_t bitBuffer = 0;
    int bitCount = 0;
    const BYTE* in = nullptr;
    const BYTE* inEnd = nullptr;
    for (;;) {
        while (bitCount < codeWidth) {
            if (in == inEnd) {
                const ByteSpan block = NextSubBlock();
                if (block.size == 0)
                    return true;
                in = block.data;
                inEnd = in + block.size;
            }
            bitBuffer |= static_cast<std::uint32_t>(*in++) << bitCount;
            bitCount += 8;
        }
        int code = static_cast<int>(bitBuffer & ((1u << codeWidth) - 1));
        bitBuffer >>= codeWidth;
        bitCount -= codeWidth;

        if (code == clearCode) {
            codeWidth = minCodeSize + 1;
            codeLimit = 1 << codeWidth;
            nextSlot = firstFree;
            previous = -1;
            continue;
        }
        if (code == endCode)
            return true;
        if (previous < 0) {
            // Nothing to extend yet; a code not yet defined stands for colour 0.
            if (code >= nextSlot)
                code = 0;
        } else if (nextSlot < kMaxCodes) {
            // The new entry is the previous string plus the first byte of this one; a code not yet
            // defined is that very entry (or, beyond it, taken as it).
            const int tail = code < nextSlot ? code : previous;
            prefix_[nextSlot] = static_cast<std::uint16_t>(previous);
            suffix_[nextSlot] = first_[tail];
            first_[nextSlot] = first_[previous];
            length_[nextSlot] = static_cast<std::uint16_t>(length_[previous] + 1);
            if (code >= nextSlot)
                code = nextSlot;
            if (++nextSlot >= codeLimit && codeWidth < kMaxCodeWidth) {
                codeLimit <<= 1;
                ++codeWidth;
            }
        }
        previous = code;

        // Write the string backwards from its end: straight into the row when it fits there, else
        // into the string buffer, to be copied across the rows.
        const int length = length_[code];
        const bool inRow = length <= rowEnd - out;
        BYTE* p = (inRow ? out : stringBuffer_) + length;
        int k = code;
        while (k >= firstFree) {
            *--p = suffix_[k];
            k = prefix_[k];
        }
        *--p = static_cast<BYTE>(k);
        if (inRow) {
            out += length;
            if (out == rowEnd) {
                if (read_.Cancelled())
                    return false;
                if (!nextRow())
                    return true;
            }
            continue;
        }
        for (std::size_t left = static_cast<std::size_t>(length); left > 0;) {
            const std::size_t n = std::min(left, static_cast<std::size_t>(rowEnd - out));
            std::memcpy(out, p, n);
            out += n;
            p += n;
            left -= n;
            if (out == rowEnd) {
                if (read_.Cancelled())
                    return false;
                if (!nextRow())
                    return true;
            }
        }
    }
}

}  // namespace

int ReadGifStream(CImageImpl& image, ByteSource& stream, const PictureRead& read) {
    auto decoder = std::make_unique<GifDecoder>(image, stream, read);
    return decoder->Read();
}
