// WebP reading through libwebp: still pictures decoded straight into the block's rows, pictures
// with alpha and the first frame of an animation through a blue-green-red-alpha buffer that is
// composited over the background.
#include "imagelib/codecs/webp_image.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "imagelib/pixel_rows.h"
#include "platform/base/global_memory.h"
#include "platform/base/regular_file.h"

namespace {

// The file is handed to the decoder in pieces, so that a cancelled read stops between them rather
// than after the whole picture. A piece that ends within a line costs the decoder a restart of up
// to eight lines (of the whole header while that is incomplete), so a picture gets one piece for
// every kLinesPerPiece of its lines, at most kMostPieces: the restarts stay a small part of the
// work, and a cancel waits for at most a piece's share of the decode.
constexpr int kLinesPerPiece = 256;
constexpr int kMostPieces = 16;
constexpr std::size_t kMinPieceBytes = 64 * 1024;

std::size_t PieceBytes(std::size_t fileBytes, int height) {
    const int pieces = std::clamp(height / kLinesPerPiece, 1, kMostPieces);
    return std::max(kMinPieceBytes, fileBytes / static_cast<std::size_t>(pieces));
}

struct IncrementalDecoderDeleter {
    void operator()(WebPIDecoder* decoder) const { WebPIDelete(decoder); }
};
struct AnimationDecoderDeleter {
    void operator()(WebPAnimDecoder* decoder) const { WebPAnimDecoderDelete(decoder); }
};

// Composites four-byte rows, top line first, into the bottom-up block, a band at a time as the
// decoder finishes them, so that each band is composited while it is still in the cache.
class BandCompositor {
public:
    BandCompositor(const std::uint8_t* pixels, const PictureRead& read, CImageImpl& image)
        : pixels_(pixels), read_(read), image_(image) {}

    // Composites the lines above `lines` that are not yet done; false when cancelled.
    bool UpTo(int lines) {
        const std::size_t stride = std::size_t{4} * static_cast<std::size_t>(image_.width);
        for (; done_ < std::min(lines, image_.height); ++done_) {
            if (read_.Cancelled())
                return false;
            BYTE* row =
                image_.bits + static_cast<std::size_t>(image_.height - 1 - done_) * image_.effWidth;
            CompositeOverBackground(pixels_ + done_ * stride, image_.width,
                                    AlphaPixels{false, false}, read_.hints.AlphaBackground(), row);
        }
        return true;
    }

private:
    const std::uint8_t* pixels_;
    const PictureRead& read_;
    CImageImpl& image_;
    int done_ = 0;
};

// Decodes a still picture into rows of stride bytes held by the caller, the file's top line
// last when flip is set, handing the lines finished after each piece to bands when given; false
// on any error of the library and when cancelled.
bool DecodeStill(const std::string& file, WEBP_CSP_MODE mode, BYTE* rows, int stride, int height,
                 bool flip, const PictureRead& read, BandCompositor* bands) {
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config))
        return false;
    config.options.flip = flip ? 1 : 0;
    config.output.colorspace = mode;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = rows;
    config.output.u.RGBA.stride = stride;
    config.output.u.RGBA.size = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
    const auto* data = reinterpret_cast<const std::uint8_t*>(file.data());
    const std::unique_ptr<WebPIDecoder, IncrementalDecoderDeleter> decoder(
        WebPIDecode(nullptr, 0, &config));
    if (!decoder)
        return false;
    const std::size_t piece = PieceBytes(file.size(), height);
    std::size_t given = 0;
    VP8StatusCode status = VP8_STATUS_SUSPENDED;
    while (status == VP8_STATUS_SUSPENDED && given < file.size()) {
        if (read.Cancelled())
            return false;
        given = std::min(file.size(), given + piece);
        status = WebPIUpdate(decoder.get(), data, given);
        int lines = 0;
        if (bands != nullptr && WebPIDecGetRGB(decoder.get(), &lines, nullptr, nullptr, nullptr) &&
            !bands->UpTo(lines))
            return false;
    }
    return status == VP8_STATUS_OK && (bands == nullptr || bands->UpTo(height));
}

// The canvas after the first frame of an animation, blue-green-red-alpha, top line first, or null.
const std::uint8_t* DecodeFirstFrame(
    const std::string& file, std::unique_ptr<WebPAnimDecoder, AnimationDecoderDeleter>& keep,
    int width, int height) {
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options))
        return nullptr;
    options.color_mode = MODE_BGRA;
    options.use_threads = 0;
    const WebPData data = {reinterpret_cast<const std::uint8_t*>(file.data()), file.size()};
    keep.reset(WebPAnimDecoderNew(&data, &options));
    WebPAnimInfo info;
    if (!keep || !WebPAnimDecoderGetInfo(keep.get(), &info) ||
        info.canvas_width != static_cast<std::uint32_t>(width) ||
        info.canvas_height != static_cast<std::uint32_t>(height))
        return nullptr;
    std::uint8_t* canvas = nullptr;
    int timestamp = 0;
    if (!WebPAnimDecoderGetNext(keep.get(), &canvas, &timestamp))
        return nullptr;
    return canvas;
}

// Fills the block made for the picture: an opaque still picture straight into its rows, others
// through a four-byte buffer.
bool DecodeIntoBlock(const std::string& file, const WebPBitstreamFeatures& features,
                     const PictureRead& read, CImageImpl& image) {
    if (features.has_animation) {
        std::unique_ptr<WebPAnimDecoder, AnimationDecoderDeleter> decoder;
        const std::uint8_t* canvas = DecodeFirstFrame(file, decoder, image.width, image.height);
        return canvas != nullptr && BandCompositor(canvas, read, image).UpTo(image.height);
    }
    if (features.has_alpha) {
        const int stride = 4 * image.width;
        // Left unfilled: the decoder writes every byte of it before a band is composited.
        const auto pixels = std::make_unique_for_overwrite<std::uint8_t[]>(
            static_cast<std::size_t>(stride) * static_cast<std::size_t>(image.height));
        BandCompositor bands(pixels.get(), read, image);
        return DecodeStill(file, MODE_BGRA, pixels.get(), stride, image.height, false, read,
                           &bands);
    }
    return DecodeStill(file, MODE_BGR, image.bits, image.effWidth, image.height, true, read,
                       nullptr);
}

}  // namespace

int CWebpImageImpl::Read(const CString& name, const PictureRead& read) {
    std::string file;
    if (!ReadRegularFile(TakeFileName(name), kMaxGlobalBlockBytes, file))
        return 0;
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(),
                        &features) != VP8_STATUS_OK)
        return 0;
    const int w = features.width;
    const int h = features.height;
    // A picture with alpha is decoded into a four-byte buffer as big as a 32-bit block, an
    // animation into two such canvases (the frame and the one its disposal goes back to): they
    // must fit the bound before anything is made.
    const int bufferDepth = features.has_alpha || features.has_animation ? 32 : 24;
    const std::int64_t buffers = features.has_animation ? 2 : 1;
    if (!FitsPictureBounds(bufferDepth, w, buffers * h))
        return 0;
    if (Create(w, h, 24, features.has_alpha ? COLOR_TYPE_RGB | COLOR_MASK_ALPHA : COLOR_TYPE_RGB) ==
        0) {
        ReleaseBlock();  // a picture without pixels keeps an empty block
        return 0;
    }
    if (!DecodeIntoBlock(file, features, read, *this)) {
        ReleaseBlock();
        return 0;
    }
    return 1;
}
