#include "reference_decoders.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <sstream>

// Our headers first: jpeglib.h defines TRUE and FALSE as macros.
#include "imagelib/image_impl.h"

#include <jpeglib.h>
#include <png.h>

extern char** environ;

namespace {

// --- PNG -----------------------------------------------------------------------------------

struct PngDecode {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<png_bytep> rowPointers;
};

// Everything with a destructor lives in the caller: an error jumps back into this frame.
bool RunPngDecode(PngDecode& d, PngReference& out) {
    if (setjmp(png_jmpbuf(d.png)) != 0) {
        return false;
    }
    png_init_io(d.png, d.file);
    png_read_info(d.png, d.info);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int interlace = 0;
    png_get_IHDR(d.png, d.info, &width, &height, &out.bitDepth, &out.colorType, &interlace, nullptr,
                 nullptr);
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    png_colorp plte = nullptr;
    int count = 0;
    if (png_get_PLTE(d.png, d.info, &plte, &count) != 0) {
        for (int i = 0; i < count; ++i) {
            out.palette.insert(out.palette.end(), {plte[i].red, plte[i].green, plte[i].blue});
        }
    }
    const png_color_16 background = {0, 31, 127, 255, 0};
    png_set_background(d.png, &background, PNG_BACKGROUND_GAMMA_SCREEN, 0, 1.0);
    if (out.bitDepth == 16) {
        png_set_strip_16(d.png);
    }
    png_set_interlace_handling(d.png);
    png_read_update_info(d.png, d.info);
    out.rowBytes = png_get_rowbytes(d.png, d.info);
    if (static_cast<unsigned long long>(out.rowBytes) * height > (1ULL << 30)) {
        return false;  // beyond what a test should decode
    }
    out.pixels.assign(out.rowBytes * height, 0);
    d.rowPointers.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) {
        d.rowPointers[y] = out.pixels.data() + y * out.rowBytes;
    }
    png_read_image(d.png, d.rowPointers.data());
    png_read_end(d.png, d.info);
    return true;
}

bool HasColorSamples(const PngReference& r) {
    return r.colorType == PNG_COLOR_TYPE_RGB || r.colorType == PNG_COLOR_TYPE_RGB_ALPHA;
}

int ExpectedPngDepth(const PngReference& r) {
    return HasColorSamples(r) ? 24 : std::min(r.bitDepth, 8);
}

// The palette the reader gives: the PLTE chunk, or for grey files their own levels.
std::vector<std::uint8_t> ExpectedPngPalette(const PngReference& r) {
    if ((r.colorType & (PNG_COLOR_MASK_COLOR | PNG_COLOR_MASK_PALETTE)) != 0) {
        return r.palette;
    }
    const int levels = 1 << ExpectedPngDepth(r);
    std::vector<std::uint8_t> ramp;
    for (int i = 0; i < levels; ++i) {
        const auto level = static_cast<std::uint8_t>(i * 255 / (levels - 1));
        ramp.insert(ramp.end(), {level, level, level});
    }
    return ramp;
}

std::string DiffersInPalette(CImageImpl& image, const std::vector<std::uint8_t>& expected) {
    const int count = static_cast<int>(expected.size() / 3);
    if (count == 0) {
        return image.imagePalette == nullptr ? "" : "a palette where the file has none";
    }
    if (image.imagePalette == nullptr) {
        return "no palette";
    }
    if (image.imagePalette->GetEntryCount() != count) {
        return "palette of " + std::to_string(image.imagePalette->GetEntryCount()) +
               " entries, expected " + std::to_string(count);
    }
    for (int i = 0; i < count; ++i) {
        BYTE rgb[3] = {};
        if (image.imagePalette->GetEntry(i, &rgb[0], &rgb[1], &rgb[2]) == 0 ||
            std::memcmp(rgb, &expected[3 * static_cast<std::size_t>(i)], 3) != 0) {
            return "palette entry " + std::to_string(i) + " differs";
        }
    }
    return "";
}

// --- JPEG ----------------------------------------------------------------------------------

struct HeaderErrors {
    jpeg_error_mgr standard;
    std::jmp_buf recovery;
};

[[noreturn]] void HeaderErrorExit(j_common_ptr common) {
    std::longjmp(reinterpret_cast<HeaderErrors*>(common->err)->recovery, 1);
}

// 1 grey, 3 colour, 0 for files that the reader refuses (no header, CMYK, YCCK, ...).
int JpegKind(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return 0;
    }
    jpeg_decompress_struct decoder;
    HeaderErrors errors;
    decoder.err = jpeg_std_error(&errors.standard);
    errors.standard.error_exit = HeaderErrorExit;
    errors.standard.emit_message = [](j_common_ptr, int) {};
    volatile int kind = 0;
    if (setjmp(errors.recovery) == 0) {
        jpeg_create_decompress(&decoder);
        jpeg_stdio_src(&decoder, file);
        jpeg_read_header(&decoder, TRUE);
        if (decoder.jpeg_color_space == JCS_GRAYSCALE) {
            kind = 1;
        } else if (decoder.out_color_space == JCS_RGB) {
            kind = 3;
        }
    }
    jpeg_destroy_decompress(&decoder);
    std::fclose(file);
    return kind;
}

// Fills out from an opened file; the library's errors jump to the caller's recovery point, so
// everything with a destructor lives in the caller.
void DecodeJpegInto(std::FILE* file, jpeg_decompress_struct& decoder, JpegRgb& out) {
    jpeg_create_decompress(&decoder);
    jpeg_stdio_src(&decoder, file);
    jpeg_read_header(&decoder, TRUE);
    out.components = decoder.num_components;
    decoder.out_color_space = JCS_RGB;
    jpeg_start_decompress(&decoder);
    out.width = static_cast<int>(decoder.output_width);
    out.height = static_cast<int>(decoder.output_height);
    const std::size_t rowBytes = static_cast<std::size_t>(out.width) * 3;
    out.pixels.resize(rowBytes * static_cast<std::size_t>(out.height));
    while (decoder.output_scanline < decoder.output_height) {
        JSAMPROW row = out.pixels.data() + rowBytes * decoder.output_scanline;
        jpeg_read_scanlines(&decoder, &row, 1);
    }
    jpeg_finish_decompress(&decoder);
    out.ok = true;
}

// Runs a program with its standard error silenced; its exit status, or -1.
int RunProgram(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const auto& a : arguments) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// Reads a binary PGM (P5) or PPM (P6) of 8-bit samples.
bool ReadPnm(const std::string& path, JpegReference& out) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    char magic[3] = {};
    int maxValue = 0;
    const bool header =
        std::fscanf(file, "%2s %d %d %d", magic, &out.width, &out.height, &maxValue) == 4 &&
        std::fgetc(file) != EOF && maxValue == 255 && out.width > 0 && out.height > 0;
    out.channels = std::strcmp(magic, "P6") == 0 ? 3 : std::strcmp(magic, "P5") == 0 ? 1 : 0;
    bool ok = false;
    if (header && out.channels != 0) {
        out.pixels.resize(static_cast<std::size_t>(out.width) * out.height * out.channels);
        ok = std::fread(out.pixels.data(), 1, out.pixels.size(), file) == out.pixels.size();
    }
    std::fclose(file);
    return ok;
}

}  // namespace

PngReference DecodePngReference(const std::string& path) {
    PngReference out;
    PngDecode d;
    d.file = std::fopen(path.c_str(), "rb");
    if (d.file == nullptr) {
        return out;
    }
    // Quiet: the reader under test reports the same messages.
    d.png = png_create_read_struct(
        PNG_LIBPNG_VER_STRING, nullptr,
        [](png_structp png, png_const_charp) { png_longjmp(png, 1); },
        [](png_structp, png_const_charp) {});
    d.info = d.png != nullptr ? png_create_info_struct(d.png) : nullptr;
    out.ok = d.info != nullptr && RunPngDecode(d, out);
    png_destroy_read_struct(&d.png, &d.info, nullptr);
    std::fclose(d.file);
    return out;
}

std::string DiffersFromPngReference(CImageImpl& image, const PngReference& r) {
    if (image.lpbi == nullptr || image.width != r.width || image.height != r.height) {
        return "not the reference's size";
    }
    if (image.depth != ExpectedPngDepth(r)) {
        return "depth " + std::to_string(image.depth);
    }
    const std::string palette = DiffersInPalette(image, ExpectedPngPalette(r));
    if (!palette.empty()) {
        return palette;
    }
    const std::size_t rowBytes = (static_cast<std::size_t>(r.width) * image.depth + 7) / 8;
    if (rowBytes != r.rowBytes) {
        return "row length " + std::to_string(rowBytes) + ", library's " +
               std::to_string(r.rowBytes);
    }
    const bool color = HasColorSamples(r);
    std::vector<std::uint8_t> expected(rowBytes);
    for (int y = 0; y < r.height; ++y) {
        std::memcpy(expected.data(), &r.pixels[y * rowBytes], rowBytes);
        if (color) {
            for (std::size_t i = 0; i + 2 < rowBytes; i += 3) {
                std::swap(expected[i], expected[i + 2]);
            }
        }
        const BYTE* row = image.bits + static_cast<std::size_t>(r.height - 1 - y) * image.effWidth;
        if (std::memcmp(row, expected.data(), rowBytes) != 0) {
            return "line " + std::to_string(y) + " differs";
        }
        if (std::any_of(row + rowBytes, row + image.effWidth, [](BYTE b) { return b != 0; })) {
            return "bytes written beyond line " + std::to_string(y);
        }
    }
    return "";
}

JpegReference DecodeJpegReference(const std::string& path, const std::string& workDir) {
    JpegReference out;
    const int kind = JpegKind(path);
    if (kind == 0) {
        return out;
    }
    const std::string decoded = workDir + "/djpeg-output.pnm";
    std::remove(decoded.c_str());
    std::vector<std::string> arguments = {"djpeg"};
    if (kind == 3) {
        arguments.insert(arguments.end(), {"-colors", "128"});
    }
    arguments.insert(arguments.end(), {"-outfile", decoded, path});
    const int status = RunProgram(arguments);
    // djpeg ends with 2 after warnings (a cut-off file, say): the picture is still its decoding.
    if ((status == 0 || status == 2) && ReadPnm(decoded, out) && out.channels == kind) {
        out.status = JpegReference::Status::kDecoded;
    }
    std::remove(decoded.c_str());
    return out;
}

std::string DiffersFromJpegReference(CImageImpl& image, const JpegReference& r) {
    if (image.lpbi == nullptr || image.width != r.width || image.height != r.height) {
        return "not the reference's size";
    }
    if (image.depth != 8 || image.imagePalette == nullptr) {
        return "not an 8-bit palette picture";
    }
    const int entries = image.imagePalette->GetEntryCount();
    if (r.channels == 1 ? entries != 256 : entries < 1 || entries > 128) {
        return "palette of " + std::to_string(entries) + " entries";
    }
    for (int y = 0; y < r.height; ++y) {
        const BYTE* row = image.bits + static_cast<std::size_t>(r.height - 1 - y) * image.effWidth;
        for (int x = 0; x < r.width; ++x) {
            const std::uint8_t* want =
                &r.pixels[(static_cast<std::size_t>(y) * r.width + x) * r.channels];
            BYTE rgb[3] = {};
            image.imagePalette->GetEntry(row[x], &rgb[0], &rgb[1], &rgb[2]);
            const bool same = r.channels == 1
                                  ? rgb[0] == want[0] && rgb[1] == want[0] && rgb[2] == want[0]
                                  : std::memcmp(rgb, want, 3) == 0;
            if (!same) {
                std::ostringstream where;
                where << "pixel (" << x << ", " << y << ") of the picture differs";
                return where.str();
            }
        }
    }
    return "";
}

JpegRgb DecodeJpegRgb(const std::string& path) {
    JpegRgb out;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return out;
    }
    jpeg_decompress_struct decoder;
    HeaderErrors errors;
    decoder.err = jpeg_std_error(&errors.standard);
    errors.standard.error_exit = HeaderErrorExit;
    if (setjmp(errors.recovery) == 0) {
        DecodeJpegInto(file, decoder, out);
    } else {
        out.ok = false;
    }
    jpeg_destroy_decompress(&decoder);
    std::fclose(file);
    return out;
}
