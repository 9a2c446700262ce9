// ImageMagick's box filter as the reference for shrunk pictures: a picture file resized by
// `convert -filter Box -resize` to an exact size, read back from the binary PPM it writes, and how
// far a picture of ours lies from it. Shared by the shrinking tests and the fit benchmark.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "imagelib/image_impl.h"

// Red, green and blue samples, 3 bytes a pixel, rows top line first.
struct RgbSamples {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

// A binary PPM of 8-bit samples (P6, maximum 255); nullopt for anything else or a file cut short.
inline std::optional<RgbSamples> ReadPpm(const std::string& path) {
    std::ifstream ppm(path, std::ios::binary);
    std::string magic;
    int maximum = 0;
    RgbSamples picture;
    ppm >> magic >> picture.width >> picture.height >> maximum;
    ppm.get();  // the one white space before the samples
    if (!ppm || magic != "P6" || maximum != 255 || picture.width <= 0 || picture.height <= 0)
        return std::nullopt;
    picture.rgb.assign(std::istreambuf_iterator<char>(ppm), {});
    if (picture.rgb.size() != static_cast<std::size_t>(picture.width) * picture.height * 3)
        return std::nullopt;
    return picture;
}

inline bool WritePpm(const std::string& path, const RgbSamples& picture) {
    std::ofstream ppm(path, std::ios::binary);
    ppm << "P6\n" << picture.width << " " << picture.height << "\n255\n";
    ppm.write(reinterpret_cast<const char*>(picture.rgb.data()),
              static_cast<std::streamsize>(picture.rgb.size()));
    return static_cast<bool>(ppm);
}

// The picture file `input` resized to exactly width × height by ImageMagick's box filter, through
// the PPM file `output`; nullopt when convert fails or writes something else.
inline std::optional<RgbSamples> BoxResizedByImageMagick(const std::string& input, int width,
                                                         int height, const std::string& output) {
    const std::string command = "convert '" + input + "' -filter Box -resize " +
                                std::to_string(width) + "x" + std::to_string(height) +
                                "! -depth 8 '" + output + "'";
    if (std::system(command.c_str()) != 0)
        return std::nullopt;
    std::optional<RgbSamples> picture = ReadPpm(output);
    if (picture && (picture->width != width || picture->height != height))
        return std::nullopt;
    return picture;
}

// A picture's colours through GetColor.
inline RgbSamples SamplesOf(CImageImpl& image) {
    RgbSamples samples;
    samples.width = image.width;
    samples.height = image.height;
    samples.rgb.reserve(static_cast<std::size_t>(image.width) * image.height * 3);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            BYTE rgb[3] = {};
            image.GetColor(x, image.height - 1 - y, &rgb[0], &rgb[1], &rgb[2]);
            samples.rgb.insert(samples.rgb.end(), rgb, rgb + 3);
        }
    }
    return samples;
}

// The mean absolute difference a channel; -1 when the sizes differ.
inline double MeanDifference(const RgbSamples& a, const RgbSamples& b) {
    if (a.width != b.width || a.height != b.height || a.rgb.size() != b.rgb.size() ||
        a.rgb.empty())
        return -1;
    double total = 0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i)
        total += std::abs(a.rgb[i] - b.rgb[i]);
    return total / static_cast<double>(a.rgb.size());
}
