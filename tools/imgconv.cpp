// imgconv: the image library from the command line.
//   imgconv --info FILE   prints the picture's shape, colour type, palette and transparent index
//   imgconv IN OUT        reads IN and writes OUT, each in the format of its extension
// Exit code 0 on success, 1 with a one-line message on standard error on failure.
#include <cstdio>
#include <cstring>
#include <utility>

#include "imagelib/image_file.h"

namespace {

int Fail(const char* what, const char* name) {
    std::fprintf(stderr, "imgconv: %s: %s\n", what, name);
    return 1;
}

int Usage() {
    std::fprintf(stderr, "usage: imgconv --info FILE | imgconv IN OUT\n");
    return 1;
}

int Info(const char* name) {
    CImageFile image(name, IMAGE_FORMAT_UNKNOWN);
    if (!image.IsValid())
        return Fail("cannot read", name);
    CImagePalette* palette = image.GetPalette();
    std::printf("width: %d\n", image.GetWidth());
    std::printf("height: %d\n", image.GetHeight());
    std::printf("depth: %d\n", image.GetDepth());
    std::printf("color type: %d\n", image.GetColorType());
    std::printf("palette entries: %d\n", palette ? palette->GetEntryCount() : 0);
    std::printf("transparent index: %d\n", image.GetImpl()->transparentIndex);
    return 0;
}

// Hands the picture (block, shape, palette, transparent index) from one implementation to another,
// so that any format's writer can write what any format's reader read.
void MovePicture(CImageImpl& from, CImageImpl& to) {
    std::swap(from.bits, to.bits);
    std::swap(from.width, to.width);
    std::swap(from.height, to.height);
    std::swap(from.depth, to.depth);
    std::swap(from.colorType, to.colorType);
    std::swap(from.effWidth, to.effWidth);
    std::swap(from.lpbi, to.lpbi);
    std::swap(from.transparentIndex, to.transparentIndex);
    std::swap(from.imagePalette, to.imagePalette);
}

int Convert(const char* in, const char* out) {
    CImageFile source(in, IMAGE_FORMAT_UNKNOWN);
    if (!source.IsValid())
        return Fail("cannot read", in);
    const int format = FormatFromExtension(GetExtension(out));
    CImageFile target("", IMAGE_FORMAT_UNKNOWN);
    if (!target.CreateImpl(out, format))
        return Fail("no writer for the extension of", out);
    MovePicture(*source.GetImpl(), *target.GetImpl());
    if (!target.GetImpl()->SaveFile(out))
        return Fail("cannot write", out);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--info") == 0)
        return Info(argv[2]);
    if (argc == 3 && argv[1][0] != '-')
        return Convert(argv[1], argv[2]);
    return Usage();
}
