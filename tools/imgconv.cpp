// imgconv: the image library from the command line.
//   imgconv --info FILE   prints the picture's shape, colour type, palette and transparent index
//   imgconv IN OUT        reads IN and writes OUT, each in the format of its extension, converting
//                         the picture first where the writer cannot take its depth; WebP, HEIC,
//                         HEIF and AVIF files are read, never written
// Exit code 0 on success, 1 with a one-line message on standard error on failure.
#include <cstdio>
#include <cstring>
#include <string>

#include "imagelib/image_file.h"
#include "imagelib/picture_convert.h"
#include "platform/base/message_box.h"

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

// What a writer cannot take is converted first, as a user of the output expects: run-length
// encoded rows are decoded for the formats without them, PNG and JPEG get 24 bits instead of 16 or
// 32, BMP gets 4 bits instead of 2 (files that few programs open). Deeper pictures stay as they
// are for GIF, whose writer refuses them with its own message.
int PrepareForFormat(CImageImpl& picture, int format) {
    const DWORD compression = picture.lpbi ? picture.lpbi->biCompression : BI_RGB;
    if (format != IMAGE_FORMAT_BMP && (compression == BI_RLE8 || compression == BI_RLE4) &&
        !DecodeRunLengthRows(picture))
        return 0;
    if ((format == IMAGE_FORMAT_PNG || format == IMAGE_FORMAT_JPG) &&
        (picture.depth == 16 || picture.depth == 32))
        return ConvertToRgb24(picture);
    if (format == IMAGE_FORMAT_BMP && picture.depth == 2)
        return WidenIndexDepth(picture, 4);
    return 1;
}

int Convert(const char* in, const char* out) {
    CImageFile source(in, IMAGE_FORMAT_UNKNOWN);
    if (!source.IsValid())
        return Fail("cannot read", in);
    const int format = FormatFromExtension(GetExtension(out));
    CImageFile target("", IMAGE_FORMAT_UNKNOWN);
    if (IsReadOnlyFormat(format) || !target.CreateImpl(out, format))
        return Fail("no writer for the extension of", out);
    CImageImpl& picture = *target.GetImpl();
    SwapPicture(*source.GetImpl(), picture);
    if (!PrepareForFormat(picture, format))
        return Fail("cannot convert the picture for", out);
    // A writer's own message (the GIF writer's) becomes the one line of the failure.
    std::string message;
    MessageBoxHandler previous =
        SetMessageBoxHandler([&message](const char* text, const char*, UINT) {
            message = text;
            return IDOK;
        });
    const int written = picture.SaveFile(out);
    SetMessageBoxHandler(previous);
    if (!written)
        return Fail(message.empty() ? "cannot write" : message.c_str(), out);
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
