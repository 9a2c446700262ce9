#include "imagelib/picture_fit.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "imagelib/image_impl.h"
#include "imagelib/picture_convert.h"
#include "imagelib/rgb_lines.h"

namespace {

// How source pixels (or rows) of one axis share out over the pixels of the shrunk axis: with both
// axes measured in units of 1/(from × to), a source pixel is `to` units long and a shrunk one
// `from`, so each source pixel falls into one shrunk pixel or straddles two.
struct AxisShare {
    int target;            // the shrunk pixel the source pixel starts in
    std::uint32_t first;   // its units there
    std::uint32_t second;  // its units in target + 1 (0: none)
};

std::vector<AxisShare> ShareAxis(int from, int to) {
    std::vector<AxisShare> shares(static_cast<std::size_t>(from));
    for (int i = 0; i < from; ++i) {
        const std::int64_t start = std::int64_t{i} * to;
        const std::int64_t end = start + to;
        const std::int64_t target = start / from;
        const std::int64_t boundary = (target + 1) * from;
        AxisShare& share = shares[static_cast<std::size_t>(i)];
        share.target = static_cast<int>(target);
        if (end <= boundary) {
            share.first = static_cast<std::uint32_t>(to);
            share.second = 0;
        } else {
            share.first = static_cast<std::uint32_t>(boundary - start);
            share.second = static_cast<std::uint32_t>(end - boundary);
        }
    }
    return shares;
}

bool Cancelled(const std::atomic<bool>* cancel) {
    return cancel && cancel->load(std::memory_order_relaxed);
}

}  // namespace

void FittedSize(int iw, int ih, int W, int H, int& w, int& h) {
    if (iw <= 0 || ih <= 0 || W <= 0 || H <= 0) {
        w = 0;
        h = 0;
        return;
    }
    w = iw;
    h = ih;
    if (iw <= W && ih <= H)
        return;
    // Height-bound when iw / ih <= W / H; sizes rounded to the nearest pixel.
    if (std::int64_t{iw} * H <= std::int64_t{ih} * W) {
        h = H;
        w = static_cast<int>((std::int64_t{iw} * H + ih / 2) / ih);
    } else {
        w = W;
        h = static_cast<int>((std::int64_t{ih} * W + iw / 2) / iw);
    }
    if (w < 1)
        w = 1;
    if (h < 1)
        h = 1;
}

int ShrinkToFit(CImageImpl& image, int W, int H, const std::atomic<bool>* cancel) {
    int w = 0;
    int h = 0;
    FittedSize(image.width, image.height, W, H, w, h);
    if (w == image.width && h == image.height)
        return image.lpbi ? 1 : 0;
    if (w == 0 || !HasPlainRows(image))
        return 0;
    CImageImpl shrunk;
    if (!shrunk.Create(w, h, 24, COLOR_TYPE_RGB))
        return 0;

    const int iw = image.width;
    const std::vector<AxisShare> across = ShareAxis(iw, w);
    const std::vector<AxisShare> down = ShareAxis(image.height, h);
    const std::size_t samples = static_cast<std::size_t>(w) * 3;
    std::vector<BYTE> line(static_cast<std::size_t>(iw) * 3);
    std::vector<std::uint32_t> rowSums(samples);  // one source row shrunk across: at most 255 × iw
    std::vector<std::uint64_t> current(samples);  // shrunk row `target`
    std::vector<std::uint64_t> next(samples);     // shrunk row `target` + 1
    const double scale = 1.0 / (static_cast<double>(iw) * image.height);

    RgbLineReader lines(image);
    for (int y = 0; y < image.height; ++y) {
        if (Cancelled(cancel))
            return 0;
        lines.ReadLine(y, line.data());
        std::fill(rowSums.begin(), rowSums.end(), 0);
        const BYTE* rgb = line.data();
        for (const AxisShare& share : across) {
            std::uint32_t* sum = &rowSums[static_cast<std::size_t>(share.target) * 3];
            for (int c = 0; c < 3; ++c)
                sum[c] += share.first * rgb[c];
            if (share.second != 0) {
                for (int c = 0; c < 3; ++c)
                    sum[3 + c] += share.second * rgb[c];
            }
            rgb += 3;
        }
        const AxisShare& rowShare = down[static_cast<std::size_t>(y)];
        for (std::size_t i = 0; i < samples; ++i) {
            current[i] += std::uint64_t{rowShare.first} * rowSums[i];
            next[i] += std::uint64_t{rowShare.second} * rowSums[i];
        }
        // The shrunk row is whole when this source row ends at or past its lower edge.
        const bool rowDone = rowShare.second != 0 || y + 1 == image.height ||
                             down[static_cast<std::size_t>(y) + 1].target != rowShare.target;
        if (!rowDone)
            continue;
        // Red, green, blue sums into the bottom-up row's blue, green, red bytes.
        BYTE* out =
            shrunk.bits + static_cast<std::size_t>(h - 1 - rowShare.target) * shrunk.effWidth;
        for (std::size_t i = 0; i < samples; i += 3) {
            for (int c = 0; c < 3; ++c)
                out[i + 2 - c] =
                    static_cast<BYTE>(static_cast<double>(current[i + c]) * scale + 0.5);
        }
        current.swap(next);
        std::fill(next.begin(), next.end(), 0);
    }
    SwapPicture(image, shrunk);
    return 1;
}
