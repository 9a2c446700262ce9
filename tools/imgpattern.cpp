// imgpattern: writes test pictures with the image library's own writers.
//   imgpattern PATTERN WIDTH HEIGHT DEPTH OUT
//     PATTERN  bars (eight colour bars), gradient (hues across, darker downwards), checker
//              (two-colour squares), rings (coloured rings around the middle)
//     DEPTH    1, 4 or 8 for a palette picture (black and white; the 16 standard colours; a
//              colour cube with greys), 24 for true colour
//     OUT      written in the format of its extension
// Exit code 0 on success, 1 with a one-line message on standard error on failure.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "imagelib/image_file.h"

namespace {

struct Rgb {
    BYTE r, g, b;
};

// Pictures larger than this are refused: the tool is for test pictures, not for filling a disk.
constexpr int kMaxSide = 16384;

int Fail(const char* what, const char* name) {
    std::fprintf(stderr, "imgpattern: %s: %s\n", what, name);
    return 1;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: imgpattern bars|gradient|checker|rings WIDTH HEIGHT 1|4|8|24 OUT\n");
    return 1;
}

BYTE Channel(double value) {
    return static_cast<BYTE>(std::clamp(std::lround(value * 255.0), 0L, 255L));
}

// A fully saturated colour of hue 0 to 1 (red, yellow, green, cyan, blue, magenta, red).
Rgb Hue(double hue, double brightness) {
    const double h = (hue - std::floor(hue)) * 6.0;
    const double rising = h - std::floor(h);
    const double falling = 1.0 - rising;
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(h)) {
        case 0:
            r = 1, g = rising;
            break;
        case 1:
            r = falling, g = 1;
            break;
        case 2:
            g = 1, b = rising;
            break;
        case 3:
            g = falling, b = 1;
            break;
        case 4:
            r = rising, b = 1;
            break;
        default:
            r = 1, b = falling;
            break;
    }
    return Rgb{Channel(r * brightness), Channel(g * brightness), Channel(b * brightness)};
}

using Pattern = Rgb (*)(int x, int y, int width, int height);

Rgb Bars(int x, int, int width, int) {
    static const Rgb kBars[] = {{255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
                                {255, 0, 255},   {255, 0, 0},   {0, 0, 255},   {0, 0, 0}};
    return kBars[static_cast<long>(x) * 8 / width];
}

Rgb Gradient(int x, int y, int width, int height) {
    return Hue(static_cast<double>(x) / width, 1.0 - 0.85 * y / std::max(height - 1, 1));
}

Rgb Checker(int x, int y, int width, int height) {
    const int side = std::max(std::min(width, height) / 8, 1);
    return (x / side + y / side) % 2 ? Rgb{255, 160, 0} : Rgb{0, 40, 120};
}

Rgb Rings(int x, int y, int width, int height) {
    const double dx = x + 0.5 - width / 2.0, dy = y + 0.5 - height / 2.0;
    const double ringWidth = std::max(std::min(width, height) / 16.0, 1.0);
    const int ring = static_cast<int>(std::sqrt(dx * dx + dy * dy) / ringWidth);
    return ring % 2 ? Rgb{20, 20, 20} : Hue(ring / 12.0, 1.0);
}

Pattern PatternNamed(const char* name) {
    if (std::strcmp(name, "bars") == 0)
        return Bars;
    if (std::strcmp(name, "gradient") == 0)
        return Gradient;
    if (std::strcmp(name, "checker") == 0)
        return Checker;
    if (std::strcmp(name, "rings") == 0)
        return Rings;
    return nullptr;
}

// The palette for a palette depth: black and white; the 16 standard colours; a 6 x 6 x 6 colour
// cube followed by 40 greys.
std::vector<Rgb> PaletteFor(int depth) {
    if (depth == 1)
        return {{0, 0, 0}, {255, 255, 255}};
    if (depth == 4) {
        return {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    }
    std::vector<Rgb> palette;
    for (int r = 0; r < 6; ++r) {
        for (int g = 0; g < 6; ++g) {
            for (int b = 0; b < 6; ++b) {
                palette.push_back(Rgb{static_cast<BYTE>(r * 51), static_cast<BYTE>(g * 51),
                                      static_cast<BYTE>(b * 51)});
            }
        }
    }
    for (int k = 1; k <= 40; ++k) {
        const auto grey = static_cast<BYTE>(k * 255 / 41);
        palette.push_back(Rgb{grey, grey, grey});
    }
    return palette;
}

// A decimal number from first to last, the whole text; false for anything else.
bool ReadNumber(const char* text, long first, long last, int* number) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || value < first || value > last)
        return false;
    *number = static_cast<int>(value);
    return true;
}

// Draws the pattern into the picture: the colour itself, or the nearest palette entry's index.
// The picture's rows count from the bottom, the patterns' from the top.
void Paint(CImageImpl& image, Pattern pattern, int width, int height, bool palette) {
    std::unordered_map<DWORD, int> nearest;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb c = pattern(x, height - 1 - y, width, height);
            if (!palette) {
                image.SetColor(x, y, c.r, c.g, c.b);
                continue;
            }
            const DWORD key = RGB(c.r, c.g, c.b);
            auto found = nearest.find(key);
            if (found == nearest.end()) {
                const auto index =
                    static_cast<int>(image.imagePalette->NearestIndex(c.r, c.g, c.b));
                found = nearest.emplace(key, index).first;
            }
            image.SetIndex(x, y, found->second);
        }
    }
}

int Write(Pattern pattern, int width, int height, int depth, const char* out) {
    CImageFile target("", IMAGE_FORMAT_UNKNOWN);
    if (!target.CreateImpl(out, FormatFromExtension(GetExtension(out))))
        return Fail("no writer for the extension of", out);
    CImageImpl& image = *target.GetImpl();
    const bool palette = depth != 24;
    if (!image.Create(width, height, depth, palette ? COLOR_TYPE_PALETTE : COLOR_TYPE_RGB))
        return Fail("cannot make a picture of that size", out);
    if (palette) {
        const std::vector<Rgb> colors = PaletteFor(depth);
        static_assert(sizeof(Rgb) == 3);
        image.SetPaletteRGB(static_cast<int>(colors.size()),
                            reinterpret_cast<const BYTE*>(colors.data()));
    }
    Paint(image, pattern, width, height, palette);
    if (!image.SaveFile(out))
        return Fail("cannot write", out);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6)
        return Usage();
    const Pattern pattern = PatternNamed(argv[1]);
    int width = 0, height = 0, depth = 0;
    if (!pattern)
        return Fail("no such pattern", argv[1]);
    if (!ReadNumber(argv[2], 1, kMaxSide, &width))
        return Fail("the width must be 1 to 16384", argv[2]);
    if (!ReadNumber(argv[3], 1, kMaxSide, &height))
        return Fail("the height must be 1 to 16384", argv[3]);
    if (!ReadNumber(argv[4], 1, 24, &depth) ||
        (depth != 1 && depth != 4 && depth != 8 && depth != 24))
        return Fail("the depth must be 1, 4, 8 or 24", argv[4]);
    return Write(pattern, width, height, depth, argv[5]);
}
