// Our colour quantiser against libjpeg's own two-pass quantiser on the same decoded samples: the
// same colour map (count, order, values) and the same index for every pixel.
#include "imagelib/codecs/jpeg_colour_quantiser.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>

#include "codec_fixtures.h"
#include "reference_decoders.h"
#include "support/temp_folder.h"

namespace {

using Samples = std::vector<std::uint8_t>;

Samples Make(int width, int height, const std::function<void(int, int, std::uint8_t*)>& pixel) {
    Samples samples(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixel(x, y, &samples[(static_cast<std::size_t>(y) * width + x) * 3]);
        }
    }
    return samples;
}

Samples Noise(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    return Make(width, height, [&](int, int, std::uint8_t* rgb) {
        for (int c = 0; c < 3; ++c) {
            rgb[c] = static_cast<std::uint8_t>(random() & 0xFF);
        }
    });
}

// Red across, green down, blue along the diagonal: every channel from 0 to 255.
Samples Gradients(int width, int height) {
    return Make(width, height, [&](int x, int y, std::uint8_t* rgb) {
        rgb[0] = static_cast<std::uint8_t>(x * 255 / std::max(width - 1, 1));
        rgb[1] = static_cast<std::uint8_t>(y * 255 / std::max(height - 1, 1));
        rgb[2] = static_cast<std::uint8_t>((x + y) * 255 / std::max(width + height - 2, 1));
    });
}

Samples Flat(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return Make(width, height, [&](int, int, std::uint8_t* rgb) {
        rgb[0] = r;
        rgb[1] = g;
        rgb[2] = b;
    });
}

// Four flat quarters: few colours, fewer cells than colours asked for.
Samples Quarters(int width, int height) {
    return Make(width, height, [&](int x, int y, std::uint8_t* rgb) {
        const int quarter = (x * 2 / width) + 2 * (y * 2 / height);
        const std::uint8_t colours[4][3] = {
            {200, 30, 30}, {30, 200, 30}, {30, 30, 200}, {240, 240, 240}};
        std::copy(colours[quarter], colours[quarter] + 3, rgb);
    });
}

// Patches of the 27 colours whose channels are 0, 100 or 200, side by side.
Samples Patches(int width, int height) {
    return Make(width, height, [&](int x, int y, std::uint8_t* rgb) {
        int patch = (x * 9 / width) + 9 * (y * 3 / height);
        for (int c = 0; c < 3; ++c, patch /= 3) {
            rgb[c] = static_cast<std::uint8_t>(patch % 3 * 100);
        }
    });
}

// One colour over more than 65535 pixels beside a band of noise around it: the cell of that
// colour shares its box with others, so its capped count moves the box's colour.
Samples HeavyColourBesideNoise(int width, int height) {
    std::mt19937 random(7);
    return Make(width, height, [&](int, int y, std::uint8_t* rgb) {
        for (int c = 0; c < 3; ++c) {
            rgb[c] = y < height - 40 ? 120 : static_cast<std::uint8_t>(60 + random() % 120);
        }
    });
}

// Our reduction of the library's plain decoding of the file, compared with its own reduction.
std::string DiffersFromLibrary(const std::string& path, int colours) {
    const JpegQuantised library = QuantiseJpegByLibrary(path, colours);
    const JpegRgb decoded = DecodeJpegRgb(path);
    if (!library.ok || !decoded.ok) {
        return "the library refused the file";
    }
    const auto width = static_cast<std::size_t>(decoded.width);
    ColourHistogram histogram;
    for (int y = 0; y < decoded.height; ++y) {
        histogram.CountRow(&decoded.pixels[y * width * 3], width);
    }
    const ColourMap map = SelectColours(histogram, colours);
    if (static_cast<std::size_t>(map.count) != library.colours[0].size()) {
        return std::to_string(map.count) + " colours, the library's " +
               std::to_string(library.colours[0].size());
    }
    for (int i = 0; i < map.count; ++i) {
        const std::uint8_t ours[3] = {map.red[i], map.green[i], map.blue[i]};
        for (int c = 0; c < 3; ++c) {
            if (ours[c] != library.colours[c][i]) {
                return "colour " + std::to_string(i) + " differs";
            }
        }
    }
    DitheringMapper mapper(map, width);
    std::vector<std::uint8_t> row(width);
    for (int y = 0; y < decoded.height; ++y) {
        mapper.MapRow(&decoded.pixels[y * width * 3], row.data());
        for (std::size_t x = 0; x < width; ++x) {
            if (row[x] != library.indices[y * width + x]) {
                std::ostringstream where;
                where << "index of pixel (" << x << ", " << y << "): " << int{row[x]}
                      << ", the library's " << int{library.indices[y * width + x]};
                return where.str();
            }
        }
    }
    return "";
}

TEST(JpegColourQuantiser, GivesTheLibrarysColoursAndIndices) {
    const struct {
        const char* name;
        int width;
        int height;
        Samples samples;
        int colours;
        bool progressive;
    } cases[] = {
        {"one pixel", 1, 1, Noise(1, 1, 1), 128, false},
        {"one colour", 40, 30, Flat(40, 30, 90, 160, 220), 128, false},
        {"four colours", 64, 48, Quarters(64, 48), 128, false},
        {"noise", 97, 61, Noise(97, 61, 2), 128, false},
        {"noise, progressive", 97, 61, Noise(97, 61, 3), 128, true},
        {"gradients", 256, 160, Gradients(256, 160), 128, false},
        {"gradients, progressive", 255, 161, Gradients(255, 161), 128, true},
        // Few colours leave large errors to spread, up to where they are capped.
        {"gradients in eight colours", 200, 150, Gradients(200, 150), 8, false},
        {"27 patches in eight colours", 180, 60, Patches(180, 60), 8, false},
        {"noise in all colours", 64, 64, Noise(64, 64, 4), 256, false},
        {"one row", 257, 1, Gradients(257, 1), 128, false},
        {"one column", 1, 190, Gradients(1, 190), 128, false},
        {"odd width", 333, 7, Noise(333, 7, 5), 128, false},
        {"a count beyond 65535", 320, 260, HeavyColourBesideNoise(320, 260), 8, false},
        {"photograph", 301, 157, {}, 128, false},
    };
    TempFolder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JpegPicture picture;
        picture.width = c.width;
        picture.height = c.height;
        picture.samples = c.samples;
        picture.progressive = c.progressive;
        picture.quality = 95;
        const std::string path = dir / "picture.jpg";
        ASSERT_TRUE(WriteJpeg(path, picture));
        EXPECT_EQ(DiffersFromLibrary(path, c.colours), "");
    }
}

}  // namespace
