// Drawing pictures onto a surface through a device context, as the slideshow does: the picture's
// palette selected, then Draw or StretchDraw.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "imagelib/image_file.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dib_draw.h"
#include "platform/gdi/gdi_objects.h"

namespace {

// Every canvas is filled with this first, so pixels a draw leaves untouched can be told from drawn
// ones.
constexpr std::uint32_t kBackground = 0xFF123456;

std::uint32_t Argb(BYTE r, BYTE g, BYTE b) {
    // Packs a colour with alpha 0xFF in the top byte, as the surface holds it: Argb(9, 8, 7) is
    // 0xFF090807.
    return 0xFF000000u | (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
}

// A surface of w × h in the background colour with a device context over it.
struct Canvas {
    Surface surface;
    DeviceContext context;
    CDC dc;

    // Points the context at this object's own surface and the CDC at that context. A copied Canvas
    // would still point at the original's members, so each Canvas is used where it was built.
    Canvas(int w, int h) {
        surface.Resize(w, h);
        std::fill(surface.pixels.begin(), surface.pixels.end(), kBackground);
        context.surface = &surface;
        dc.m_hDC = &context;
    }
    void Select(CImagePalette* palette) { dc.SelectPalette(palette, TRUE); }
    // Canvas rows count from the top, unlike the picture rows that Shown flips.
    std::uint32_t At(int x, int y) const { return surface.Row(y)[x]; }
};

// The colour a picture shows at (x, y) counted from its top row.
std::uint32_t Shown(CImageImpl& image, int x, int topRow) {
    BYTE r = 0, g = 0, b = 0;
    // Picture rows count from the bottom, so topRow is flipped: with height 4, topRow 0 reads row
    // 3. GetColor must report 1, or the expected colour would be built from zeros.
    EXPECT_EQ(image.GetColor(x, image.height - 1 - topRow, &r, &g, &b), 1);
    return Argb(r, g, b);
}

// A palette picture whose index at (x, y) is (x + 3y) mod the entries; its palette holds black at
// 0, white at 1 and distinct colours elsewhere.
void MakePalettePicture(CImageImpl& image, int w, int h, int depth) {
    ASSERT_GT(image.Create(w, h, depth, -1), 0);
    const int n = 1 << depth;
    std::vector<BYTE> r(n), g(n), b(n);
    for (int i = 0; i < n; ++i) {
        // Index 0 yields 0, 0, 0 from the products, and index 1 is forced to white. The moduli
        // spread the other indices over distinct channel values.
        r[i] = static_cast<BYTE>(i == 1 ? 255 : i * 40 % 251);
        g[i] = static_cast<BYTE>(i == 1 ? 255 : i * 90 % 241);
        b[i] = static_cast<BYTE>(i == 1 ? 255 : 7 * i % 256);
    }
    image.SetPalette(n, r.data(), g.data(), b.data());
    // SetIndex takes the picture's own bottom-counted row, so the pattern is seen flipped on the
    // canvas.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            image.SetIndex(x, y, (x + 3 * y) % n);
    }
}

// Lists the indices row by row, so two calls can compare the whole picture before and after a
// draw.
std::vector<int> Indices(CImageImpl& image) {
    std::vector<int> all;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x)
            all.push_back(image.GetIndex(x, y));
    }
    return all;
}

}  // namespace

TEST(ImageDraw, DrawWithOwnSizesDrawsTheWholePicture) {
    CImageImpl image;
    MakePalettePicture(image, 5, 4, 8);
    Canvas canvas(8, 8);
    canvas.Select(image.imagePalette);
    // -1 sizes draw the picture at its own 5 × 4, covering canvas columns 2 to 6 and rows 1 to 4;
    // everything else must stay background.
    EXPECT_EQ(image.Draw(&canvas.dc, 2, 1, -1, -1, 0, 0), 1);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 7 && y >= 1 && y < 5;
            const std::uint32_t want = inside ? Shown(image, x - 2, y - 1) : kBackground;
            EXPECT_EQ(canvas.At(x, y), want) << x << "," << y;
        }
    }
}

TEST(ImageDraw, StretchDrawTakesTheRestOfThePictureForMinusOneSourceSizes) {
    CImageImpl image;
    MakePalettePicture(image, 100, 50, 8);
    Canvas canvas(90, 50);
    canvas.Select(image.imagePalette);
    // Destination -1 sizes mean the picture's 100 × 50; the source is 90 × 50 from column 10.
    EXPECT_EQ(image.StretchDraw(&canvas.dc, 0, 0, 90, -1, 10, 0, -1, -1), 1);
    int wrong = 0;
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 90; ++x)
            wrong += canvas.At(x, y) != Shown(image, x + 10, y);
    }
    EXPECT_EQ(wrong, 0);
}

TEST(ImageDraw, OpaqueWithoutTransparentIndex) {
    CImageImpl image;
    MakePalettePicture(image, 6, 3, 8);
    Canvas canvas(6, 3);
    canvas.Select(image.imagePalette);
    // A new picture has no transparent index (-1), so every pixel is copied.
    ASSERT_EQ(image.transparentIndex, -1);
    EXPECT_EQ(image.StretchDraw(&canvas.dc, 0, 0, -1, -1, 0, 0, -1, -1), 1);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(canvas.At(x, y), Shown(image, x, y));
    }
}

TEST(ImageDraw, TransparentIndexLeavesTheBackgroundAndRestoresThePixels) {
    for (int depth : {1, 2, 4, 8}) {
        SCOPED_TRACE(depth);
        CImageImpl image;
        MakePalettePicture(image, 9, 4, depth);
        // The index made transparent: 1 (white) at one bit, otherwise the second highest, for
        // example 14 at four bits.
        const int transparent = depth == 1 ? 1 : (1 << depth) - 2;
        image.transparentIndex = transparent;
        const std::vector<int> before = Indices(image);
        Canvas canvas(18, 8);  // stretched twice in each direction
        canvas.Select(image.imagePalette);
        EXPECT_EQ(image.StretchDraw(&canvas.dc, 0, 0, 18, 8, 0, 0, -1, -1), 1);
        // The draw may alter pixels while masking, but the indices must be back as they were
        // afterwards.
        EXPECT_EQ(Indices(image), before);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 18; ++x) {
                // Each picture pixel covers 2 × 2 canvas pixels: canvas (5, 3) comes from picture
                // column 2, top row 1.
                const int px = x / 2, row = y / 2;
                const bool clear = image.GetIndex(px, image.height - 1 - row) == transparent;
                EXPECT_EQ(canvas.At(x, y), clear ? kBackground : Shown(image, px, row))
                    << x << "," << y;
            }
        }
    }
}

// The transparent draw leaves the pixels that a mask ANDed in (the entry nearest white where
// transparent, nearest black elsewhere) and then the picture ORed over it (transparent pixels
// nearest black) would leave, also when the palette has neither black nor white, so that the two
// passes tint the background, and when stretched, shrunk or mirrored.
TEST(ImageDraw, TransparentDrawLeavesWhatMaskThenPaintLeave) {
    struct Case {
        const char* name;
        int depth;
        int transparent;
        int x, y, w, h;  // destination on a 23 x 13 canvas
    };
    // The cases cover 1:1, a stretch to the full 23 × 13, a shrink, and mirroring by negative
    // sizes from the far corner. They also cover an index no 4-bit pixel can hold, so nothing is
    // clear, and a destination partly outside the canvas.
    const Case cases[] = {
        {"8 bits, 1:1", 8, 6, 1, 2, 11, 7},
        {"8 bits, stretched", 8, 0, 0, 0, 23, 13},
        {"4 bits, shrunk", 4, 15, 2, 1, 7, 5},
        {"2 bits, mirrored", 2, 2, 20, 12, -19, -11},
        {"1 bit", 1, 1, 3, 3, 11, 7},
        {"index beyond the depth", 4, 200, 0, 0, 11, 7},
        {"clipped by the canvas", 8, 3, -5, -4, 30, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = 1 << c.depth;
        // Dull colours only: the nearest entries to black and white are neither.
        std::vector<BYTE> r(n), g(n), b(n);
        for (int i = 0; i < n; ++i) {
            // Channels stay within 60–199, 50–199 and 70–189, so the entries nearest black and
            // white are never pure. AND and OR then both change the background.
            r[i] = static_cast<BYTE>(60 + i * 37 % 140);
            g[i] = static_cast<BYTE>(50 + i * 53 % 150);
            b[i] = static_cast<BYTE>(70 + i * 29 % 120);
        }
        // Builds the same contents three times: one picture to draw and two to turn into the
        // reference passes.
        auto make = [&](CImageImpl& image) {
            ASSERT_GT(image.Create(11, 7, c.depth, -1), 0);
            image.SetPalette(n, r.data(), g.data(), b.data());
            for (int y = 0; y < 7; ++y) {
                for (int x = 0; x < 11; ++x)
                    image.SetIndex(x, y, (x * 5 + y * 3 + x * y) % n);
            }
        };
        CImageImpl image, mask, painted;
        make(image);
        make(mask);
        make(painted);
        image.transparentIndex = c.transparent;
        // The nearest entries come from the picture's palette, which is the one selected on both
        // canvases.
        const int black = static_cast<int>(image.imagePalette->NearestIndex(0, 0, 0));
        const int white = static_cast<int>(image.imagePalette->NearestIndex(255, 255, 255));
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 11; ++x) {
                const bool clear = image.GetIndex(x, y) == c.transparent;
                // The mask holds near-white over transparent pixels and near-black elsewhere. The
                // painted copy keeps the picture but puts near-black where it is transparent.
                mask.SetIndex(x, y, clear ? white : black);
                if (clear)
                    painted.SetIndex(x, y, black);
            }
        }
        const std::vector<int> before = Indices(image);

        Canvas ours(23, 13), reference(23, 13);
        for (Canvas* canvas : {&ours, &reference}) {
            for (std::size_t i = 0; i < canvas->surface.pixels.size(); ++i)
                canvas->surface.pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 0x9E3779);
            canvas->Select(image.imagePalette);
        }
        // Ours passes -1 source sizes for the whole 11 × 7, which the reference gives explicitly.
        EXPECT_EQ(image.StretchDraw(&ours.dc, c.x, c.y, c.w, c.h, 0, 0, -1, -1), 1);
        // The mask goes on with SRCAND and then the painted copy with SRCPAINT, in that order.
        // DIB_PAL_COLORS makes their indices go through the palette selected into the reference
        // canvas.
        for (const auto& [pass, rop] : {std::pair{&mask, SRCAND}, std::pair{&painted, SRCPAINT}}) {
            StretchDIBits(reference.dc.m_hDC, c.x, c.y, c.w, c.h, 0, 0, 11, 7, pass->bits,
                          reinterpret_cast<const BITMAPINFO*>(pass->lpbi), DIB_PAL_COLORS, rop);
        }
        EXPECT_EQ(ours.surface.pixels, reference.surface.pixels);
        EXPECT_EQ(Indices(image), before);
    }
}

TEST(ImageDraw, DeepPicturesWithATransparentIndexDrawOpaque) {
    CImageImpl image;
    // A 24-bit picture has no palette, so none is selected before drawing.
    image.Create(3, 2, 24, -1);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x)
            image.SetColor(x, y, BYTE(60 * x), BYTE(100 * y), 5);
    }
    // Every pixel's blue is 5, equal to the transparent index, yet the expected result is fully
    // opaque.
    image.transparentIndex = 5;
    Canvas canvas(3, 2);
    EXPECT_EQ(image.StretchDraw(&canvas.dc, 0, 0, -1, -1, 0, 0, -1, -1), 1);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(canvas.At(x, y), Shown(image, x, y));
    }
}

TEST(ImageDraw, NoDeviceContextOrNoBlock) {
    CImageImpl image;
    Canvas canvas(2, 2);
    // Without Create there is no pixel block, and both draws return 0.
    EXPECT_EQ(image.Draw(&canvas.dc, 0, 0, -1, -1, 0, 0), 0);
    EXPECT_EQ(image.StretchDraw(&canvas.dc, 0, 0, -1, -1, 0, 0, -1, -1), 0);
    image.Create(2, 2, 24, -1);
    image.transparentIndex = 0;
    // With a block, both a null CDC and a CDC with no context still return 1, and the canvas stays
    // untouched.
    EXPECT_EQ(image.Draw(nullptr, 0, 0, -1, -1, 0, 0), 1);
    EXPECT_EQ(image.StretchDraw(nullptr, 0, 0, -1, -1, 0, 0, -1, -1), 1);
    CDC detached;
    EXPECT_EQ(image.StretchDraw(&detached, 0, 0, -1, -1, 0, 0, -1, -1), 1);
    EXPECT_EQ(canvas.At(0, 0), kBackground);
}

TEST(ImageDraw, TheFacadeForwardsDrawing) {
    // An XPM name gets no implementation; Create supplies a BMP one, as the CImageFile tests show,
    // and drawing goes through it.
    CImageFile file("none.xpm", IMAGE_FORMAT_UNKNOWN);
    file.Create(2, 1, 24, -1);
    file.SetColor(1, 0, 9, 8, 7);
    Canvas canvas(2, 1);
    EXPECT_EQ(file.StretchDraw(&canvas.dc, 0, 0, -1, -1, 0, 0, -1, -1), 1);
    // The second pixel of the 2 × 1 picture lands at canvas (1, 0) with its exact colour.
    EXPECT_EQ(canvas.At(1, 0), Argb(9, 8, 7));
    EXPECT_EQ(file.Draw(&canvas.dc, 0, 0, -1, -1, 0, 0), 1);
}
