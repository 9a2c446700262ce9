/*
 * Checks CImageFile as a facade over one format implementation, which is picked from the name's
 * extension unless a format is given. CreateImpl swaps that implementation and leaves none for
 * formats without a class. The pixel, palette and draw calls are forwarded to it, or give neutral
 * values when there is none. Small 8-bit BMPs written to temporary files serve as readable input,
 * and FIFOs and devices check that readers refuse non-regular files without blocking. Create
 * without an implementation makes a BMP one, while Open keeps the implementation for the same
 * format and replaces or drops it otherwise.
 */
#include "imagelib/image_file.h"

#include <gtest/gtest.h>

#include "imagelib/codecs/bmp_image.h"
#include "imagelib/codecs/gif_image.h"
#include "imagelib/codecs/heif_image.h"
#include "imagelib/codecs/jpeg_image.h"
#include "imagelib/codecs/png_image.h"
#include "imagelib/codecs/webp_image.h"
#include "support/bmp_fixture.h"
#include "support/special_files.h"
#include "support/temp_folder.h"

namespace {

std::string SmallBmp(const char* name) {
    InfoHeader h;  // 4 × 2, 8 bits
    // Quads(256) gives the 256-entry palette, and the eight bytes are the two rows of four
    // indices: 1 to 4, then 5 to 8.
    return WriteTemp(name, MakeBmp(h, Quads(256), {1, 2, 3, 4, 5, 6, 7, 8}));
}

}  // namespace

TEST(CImageFile, OpensABmpByItsExtension) {
    CImageFile image(SmallBmp("open.BMP").c_str(), IMAGE_FORMAT_UNKNOWN);
    EXPECT_EQ(image.format, IMAGE_FORMAT_BMP);
    ASSERT_TRUE(image.IsValid());
    EXPECT_NE(dynamic_cast<CBmpImageImpl*>(image.GetImpl()), nullptr);
    EXPECT_EQ(image.GetWidth(), 4);
    EXPECT_EQ(image.GetHeight(), 2);
    EXPECT_EQ(image.GetDepth(), 8);
    EXPECT_EQ(image.GetEffWidth(), 4);
    EXPECT_EQ(image.GetColorType(), COLOR_TYPE_PALETTE);
    ASSERT_NE(image.GetPalette(), nullptr);
    EXPECT_EQ(image.GetPalette()->GetEntryCount(), 256);
    EXPECT_EQ(image.GetBits(), image.GetImpl()->bits);
    // Rows are 4 bytes with no padding, so (3, 1) reads the eighth byte, 8.
    EXPECT_EQ(image.GetIndex(3, 1), 8);
    EXPECT_TRUE(image.Inside(3, 1));
    const int wide = 0x1FF;
    EXPECT_EQ(image.SetIndex(0, 0, static_cast<BYTE>(wide)), 1);  // only the low 8 bits arrive
    EXPECT_EQ(image.GetIndex(0, 0), 0xFF);
}

TEST(CImageFile, TheFactoryMakesOneClassPerFormat) {
    CImageFile image("", IMAGE_FORMAT_UNKNOWN);
    EXPECT_EQ(image.GetImpl(), nullptr);
    ASSERT_TRUE(image.CreateImpl("a", IMAGE_FORMAT_JPG));
    auto* jpg = dynamic_cast<CJpgImageImpl*>(image.GetImpl());
    ASSERT_NE(jpg, nullptr);
    // A fresh JPEG implementation has quality 75, the given name, no transparent index and no
    // pixel block until something is read or created.
    EXPECT_EQ(jpg->quality, 75);
    EXPECT_EQ(jpg->filename, CString("a"));
    EXPECT_EQ(jpg->transparentIndex, -1);
    EXPECT_EQ(jpg->lpbi, nullptr);
    ASSERT_TRUE(image.CreateImpl("b", IMAGE_FORMAT_GIF));
    EXPECT_NE(dynamic_cast<CGifImageImpl*>(image.GetImpl()), nullptr);
    ASSERT_TRUE(image.CreateImpl("c", IMAGE_FORMAT_PNG));
    EXPECT_NE(dynamic_cast<CPngImageImpl*>(image.GetImpl()), nullptr);
    ASSERT_TRUE(image.CreateImpl("d", IMAGE_FORMAT_WEBP));
    EXPECT_NE(dynamic_cast<CWebpImageImpl*>(image.GetImpl()), nullptr);
    ASSERT_TRUE(image.CreateImpl("e", IMAGE_FORMAT_HEIF));
    EXPECT_NE(dynamic_cast<CHeifImageImpl*>(image.GetImpl()), nullptr);
    // XPM, unknown and the numbers 7 and 99 have no class: CreateImpl returns 0 and leaves no
    // implementation.
    for (int none : {int{IMAGE_FORMAT_XPM}, int{IMAGE_FORMAT_UNKNOWN}, 7, 99}) {
        EXPECT_EQ(image.CreateImpl("d", none), 0) << none;
        EXPECT_EQ(image.GetImpl(), nullptr);
    }
}

// Every reader refuses, without waiting, a name that is not a regular file: a FIFO without a
// writer would hold a plain open for ever, a device would read without end.
TEST(CImageFile, EveryReaderRefusesWhatIsNotARegularFile) {
    // Guards the whole loop, so a reader that blocks fails the test instead of hanging it.
    const HangWatch watch(60);
    for (const char* extension : {"bmp", "gif", "jpg", "png", "webp", "heic", "avif"}) {
        for (const SpecialFileKind& special : kSpecialFiles) {
            SCOPED_TRACE(std::string(extension) + ", " + special.name);
            TempFolder folder;
            const std::string path = folder / (std::string("picture.") + extension);
            ASSERT_TRUE(MakeSpecialFile(special.kind, path));
            // The extension still picks an implementation, so the refusal is the reader's: the
            // open leaves no valid picture, and a direct ReadFile("") also returns 0.
            CImageFile image(path.c_str(), IMAGE_FORMAT_UNKNOWN);
            ASSERT_NE(image.GetImpl(), nullptr);
            EXPECT_FALSE(image.IsValid());
            EXPECT_EQ(image.GetImpl()->ReadFile(""), 0);
        }
    }
}

TEST(CImageFile, AnExplicitFormatWinsOverTheExtension) {
    CImageFile image(SmallBmp("really.bmp").c_str(), IMAGE_FORMAT_GIF);
    // Only the chosen class and format are checked; the GIF reader is given a BMP file.
    EXPECT_EQ(image.format, IMAGE_FORMAT_GIF);
    EXPECT_NE(dynamic_cast<CGifImageImpl*>(image.GetImpl()), nullptr);
}

// WebP and HEIF pictures are read only: saving one writes nothing and fails.
TEST(CImageFile, ReadOnlyFormatsSaveNothing) {
    for (const char* name : {"out.webp", "out.heic", "out.heif", "out.avif"}) {
        SCOPED_TRACE(name);
        TempFolder folder;
        const std::string path = folder / name;
        CImageFile image("", IMAGE_FORMAT_UNKNOWN);
        // The format comes from the name's extension, as the constructor would pick it.
        ASSERT_TRUE(image.CreateImpl(path.c_str(), FormatFromExtension(GetExtension(name))));
        ASSERT_NE(image.Create(4, 3, 24, -1), 0);
        EXPECT_EQ(image.GetImpl()->SaveFile(path.c_str()), 0);
        // The folder stays empty, so the failed save leaves no file behind.
        EXPECT_TRUE(folder.Names().empty());
    }
}

TEST(CImageFile, FormatsWithoutImplementation) {
    // ".jpe" is not taken as JPEG. Names without an extension or ending in a dot also get no
    // implementation, and Open fails on each.
    for (const char* name : {"picture.xpm", "photo.jpe", "noextension", "ends."}) {
        SCOPED_TRACE(name);
        CImageFile image(name, IMAGE_FORMAT_UNKNOWN);
        EXPECT_EQ(image.GetImpl(), nullptr);
        EXPECT_FALSE(image.IsValid());
        EXPECT_EQ(image.Open(name, IMAGE_FORMAT_UNKNOWN), 0);
    }
    CImageFile xpm("picture.xpm", IMAGE_FORMAT_UNKNOWN);
    EXPECT_EQ(xpm.format, IMAGE_FORMAT_XPM);
    // Every forwarding operation gives a neutral result without an implementation.
    BYTE r, g, b;
    const BYTE rgb[3] = {};
    // The four sizes are ORed together, so the result is 0 only when each of them is.
    EXPECT_EQ(xpm.GetWidth() | xpm.GetHeight() | xpm.GetDepth() | xpm.GetEffWidth(), 0);
    EXPECT_EQ(xpm.GetColorType(), 0);
    EXPECT_EQ(xpm.Inside(0, 0), 0);
    // GetIndex gives -1 rather than 0, because 0 is a valid index.
    EXPECT_EQ(xpm.GetIndex(0, 0), -1);
    EXPECT_EQ(xpm.SetIndex(0, 0, 1), 0);
    EXPECT_EQ(xpm.GetColor(0, 0, &r, &g, &b), 0);
    EXPECT_EQ(xpm.SetColor(0, 0, 1, 2, 3), 0);
    EXPECT_EQ(xpm.SetPalette(1, rgb, rgb, rgb), 0);
    EXPECT_EQ(xpm.SetPaletteRGB(1, rgb), 0);
    EXPECT_EQ(xpm.AttachPalette(nullptr), 0);
    EXPECT_EQ(xpm.GetPalette(), nullptr);
    EXPECT_EQ(xpm.GetBits(), nullptr);
    EXPECT_EQ(xpm.Draw(nullptr, 0, 0, -1, -1, 0, 0), 0);
    EXPECT_EQ(xpm.StretchDraw(nullptr, 0, 0, -1, -1, 0, 0, -1, -1), 0);
}

TEST(CImageFile, CreateWithoutImplementationMakesABmp) {
    CImageFile image("picture.xpm", IMAGE_FORMAT_UNKNOWN);
    // 16 and 8 agree with rows padded to four bytes: 16 one-byte pixels, and two three-byte pixels
    // make 6 bytes, padded to 8.
    EXPECT_EQ(image.Create(16, 16, 8, -1), 16);
    EXPECT_EQ(image.format, IMAGE_FORMAT_BMP);
    // The XPM name is dropped along with its format.
    EXPECT_TRUE(image.filename.IsEmpty());
    EXPECT_NE(dynamic_cast<CBmpImageImpl*>(image.GetImpl()), nullptr);
    EXPECT_TRUE(image.IsValid());

    CImageFile png("x.png", IMAGE_FORMAT_UNKNOWN);  // an implementation of another format stays
    CImageImpl* before = png.GetImpl();
    // The PNG implementation builds the block itself, and the format and filename remain.
    EXPECT_EQ(png.Create(2, 2, 24, -1), 8);
    EXPECT_EQ(png.GetImpl(), before);
    EXPECT_EQ(png.format, IMAGE_FORMAT_PNG);
    EXPECT_EQ(png.filename, CString("x.png"));
}

TEST(CImageFile, AMissingFileKeepsTheImplementationWithoutABlock) {
    CImageFile image("/nonexistent/none.bmp", IMAGE_FORMAT_UNKNOWN);
    EXPECT_FALSE(image.IsValid());
    // The BMP implementation chosen by the extension stays even though reading failed, yet
    // GetWidth reads 0.
    EXPECT_NE(image.GetImpl(), nullptr);
    EXPECT_EQ(image.GetWidth(), 0);
}

TEST(CImageFile, OpenAgainKeepsOrReplacesTheImplementation) {
    const std::string first = SmallBmp("first.bmp");
    CImageFile image(first.c_str(), IMAGE_FORMAT_UNKNOWN);
    CImageImpl* impl = image.GetImpl();
    ASSERT_TRUE(image.IsValid());
    EXPECT_EQ(image.Open(SmallBmp("second.bmp").c_str(), IMAGE_FORMAT_UNKNOWN), 1);
    EXPECT_EQ(image.GetImpl(), impl);  // the same format: read again
    // The GIF file does not exist and reading fails, yet the implementation is already a GIF one
    // and the filename is updated.
    EXPECT_EQ(image.Open("x.gif", IMAGE_FORMAT_UNKNOWN), 0);
    EXPECT_NE(dynamic_cast<CGifImageImpl*>(image.GetImpl()), nullptr);
    EXPECT_EQ(image.filename, CString("x.gif"));
    // ".tif" has no class, so the old implementation is dropped and the format becomes unknown.
    EXPECT_EQ(image.Open("y.tif", IMAGE_FORMAT_UNKNOWN), 0);
    EXPECT_EQ(image.GetImpl(), nullptr);
    EXPECT_EQ(image.format, IMAGE_FORMAT_UNKNOWN);
}
