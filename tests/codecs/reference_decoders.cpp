/*
 * Builds reference pictures from libpng, libjpeg and the djpeg program, and compares a CImageImpl
 * read against them. For PNG, DecodePngReference opens the file, RunPngDecode reads its
 * untransformed samples, and MakeExpectedRows turns them into the rows, palette and blend marks
 * the reader should store; DiffersFromPngReference then checks depth, palette and every byte. For
 * JPEG, DecodeJpegReference sorts the file with JpegKind, runs djpeg through RunProgram into a PNM
 * in the work folder, and loads it with ReadPnm; DiffersFromJpegReference compares pixel by pixel.
 * Library errors long-jump back to setjmp points, so objects with destructors live in the calling
 * frames.
 */
#include "reference_decoders.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

// Our headers first: jpeglib.h defines TRUE and FALSE as macros.
#include "codec_fixtures.h"
#include "imagelib/image_impl.h"

#include <jpeglib.h>
#include <png.h>

#include "imagelib/codecs/jpeg_errors.h"
#include "imagelib/codecs/png_errors.h"

// The process environment, passed to posix_spawnp so djpeg runs with the test's own environment.
extern char** environ;

namespace {

// --- PNG -----------------------------------------------------------------------------------

struct PngDecode {
    // Owned by DecodePngReference, which closes and destroys all of these whether RunPngDecode
    // returns or jumps out.
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<png_bytep> rowPointers;
};

// The file's own samples: no transformation but the interlace handling, so that nothing the
// reader asks of the library (compositing, gamma, 16-bit stripping) shapes the reference.
struct RawPng {
    // Length of one raw row after interlace handling, at the file's own depth and channel count.
    std::size_t rowBytes = 0;
    std::vector<std::uint8_t> rows;
    std::vector<std::uint8_t> paletteAlpha;  // tRNS of a palette file
    bool hasTransparentColor = false;        // tRNS of a grey or colour file
    png_color_16 transparent{};
};

// Everything with a destructor lives in the caller: an error jumps back into this frame.
bool RunPngDecode(PngDecode& d, PngReference& out, RawPng& raw) {
    // libpng's errors long-jump here and make the read fail; whatever was filled into out and raw
    // so far stays for the caller to discard.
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
    // Kept as a flat red-green-blue list, 3 bytes per entry, so count entries give 3 * count
    // bytes.
    if (png_get_PLTE(d.png, d.info, &plte, &count) != 0) {
        for (int i = 0; i < count; ++i) {
            out.palette.insert(out.palette.end(), {plte[i].red, plte[i].green, plte[i].blue});
        }
    }
    png_bytep alpha = nullptr;
    int alphaCount = 0;
    png_color_16p transparent = nullptr;
    // A palette file gives one alpha per entry, possibly fewer than the palette has; other files
    // give one transparent colour matched against raw samples.
    if (png_get_tRNS(d.png, d.info, &alpha, &alphaCount, &transparent) != 0) {
        if (out.colorType == PNG_COLOR_TYPE_PALETTE && alpha != nullptr) {
            raw.paletteAlpha.assign(alpha, alpha + alphaCount);
        } else if (out.colorType != PNG_COLOR_TYPE_PALETTE && transparent != nullptr) {
            raw.hasTransparentColor = true;
            raw.transparent = *transparent;
        }
    }
    // The only transform asked for: png_read_image then delivers whole deinterlaced rows, still
    // packed at the file's depth, for example four 2-bit grey samples per byte.
    png_set_interlace_handling(d.png);
    png_read_update_info(d.png, d.info);
    raw.rowBytes = png_get_rowbytes(d.png, d.info);
    // Computed in 64 bits so the product cannot wrap; pictures over 1 GiB of raw rows are refused.
    if (static_cast<unsigned long long>(raw.rowBytes) * height > (1ULL << 30)) {
        return false;  // beyond what a test should decode
    }
    // One zeroed block for all rows, with rowPointers pointing into it line by line.
    raw.rows.assign(raw.rowBytes * height, 0);
    d.rowPointers.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) {
        d.rowPointers[y] = raw.rows.data() + y * raw.rowBytes;
    }
    png_read_image(d.png, d.rowPointers.data());
    png_read_end(d.png, d.info);
    return true;
}

bool HasColorSamples(const PngReference& r) {
    return r.colorType == PNG_COLOR_TYPE_RGB || r.colorType == PNG_COLOR_TYPE_RGB_ALPHA;
}

// 24 for colour files; otherwise the file's depth capped at 8, so 16-bit grey gives 8 and 4-bit
// palette gives 4.
int ExpectedPngDepth(const PngReference& r) {
    return HasColorSamples(r) ? 24 : std::min(r.bitDepth, 8);
}

// index counts samples along the row. 16-bit samples are big-endian byte pairs; smaller ones are
// packed from the high bit down, e.g. depth 2, index 5: bit 10, byte 1, shifted right by 4, masked
// with 3.
unsigned RawSample(const std::uint8_t* row, std::size_t index, int bitDepth) {
    if (bitDepth == 16) {
        return static_cast<unsigned>(row[2 * index] << 8 | row[2 * index + 1]);
    }
    const std::size_t bit = index * static_cast<std::size_t>(bitDepth);
    return (row[bit / 8] >> (8 - bitDepth - bit % 8)) & ((1U << bitDepth) - 1U);
}

// ORs the value in, so the row must start zeroed and each index be written once with a value that
// fits the depth.
void PutStored(std::vector<std::uint8_t>& row, std::size_t index, int depth, unsigned value) {
    const std::size_t bit = index * static_cast<std::size_t>(depth);
    row[bit / 8] |= static_cast<std::uint8_t>(value << (8 - depth - bit % 8));
}

// A sample of the file's depth over an 8-bit background with alpha of the same depth, blended
// in plain arithmetic and given in 8 bits.
std::uint8_t Blend(unsigned sample, unsigned alpha, unsigned background, int bitDepth) {
    // The 8-bit background is scaled into the file's range (by 257 for 16 bits), mixed, then
    // scaled back: 8-bit sample 200 at alpha 128 over 31 gives 100.39 + 15.44 = 115.83, rounded to
    // 116.
    const double maxValue = bitDepth == 16 ? 65535.0 : 255.0;
    const double scale = maxValue / 255.0;
    const double value =
        (sample * (alpha / maxValue) + background * scale * (1.0 - alpha / maxValue)) / scale;
    return static_cast<std::uint8_t>(std::lround(value));
}

constexpr unsigned kBackgroundRgb[3] = {31, 127, 255};

// The stored rows: palette indices and grey levels as the file has them (16-bit samples cut to
// their high byte), colour as red-green-blue, transparency blended over red 31, green 127,
// blue 255 (grey 0). Bytes blended from a partial alpha are marked in `blended`.
void MakeExpectedRows(const RawPng& raw, PngReference& out) {
    const int channels = PngChannels(out.colorType);
    const int depth = ExpectedPngDepth(out);
    const bool alphaChannel = (out.colorType & PNG_COLOR_MASK_ALPHA) != 0;
    // Full alpha for the file's depth: 1 at 1 bit, 255 at 8, 65535 at 16.
    const unsigned opaque = out.bitDepth == 16 ? 65535U : (1U << out.bitDepth) - 1U;
    // Keeps only the high byte of a 16-bit sample; smaller samples pass through.
    const auto narrow = [&](unsigned v) { return out.bitDepth == 16 ? v >> 8 : v; };
    // Rounded up to whole bytes: 5 pixels at depth 2 take 10 bits, so 2 bytes.
    out.rowBytes = (static_cast<std::size_t>(out.width) * depth + 7) / 8;
    out.pixels.assign(out.rowBytes * out.height, 0);
    out.blended.assign(out.pixels.size(), 0);
    for (int y = 0; y < out.height; ++y) {
        const std::uint8_t* in = &raw.rows[y * raw.rowBytes];
        std::vector<std::uint8_t> row(out.rowBytes, 0);
        std::uint8_t* blended = &out.blended[y * out.rowBytes];
        for (int x = 0; x < out.width; ++x) {
            unsigned s[4] = {};
            for (int c = 0; c < channels; ++c) {
                s[c] = RawSample(in, static_cast<std::size_t>(x) * channels + c, out.bitDepth);
            }
            const int colors = HasColorSamples(out) ? 3 : 1;
            // Files without an alpha channel count as opaque, so only a tRNS colour can make their
            // pixels transparent.
            const unsigned alpha = alphaChannel ? s[channels - 1] : opaque;
            bool transparent = alpha == 0;
            // A tRNS colour decides transparency alone, matched on the raw samples before
            // narrowing, so 16-bit keys compare all 16 bits.
            if (raw.hasTransparentColor) {
                transparent = colors == 1
                                  ? s[0] == raw.transparent.gray
                                  : s[0] == raw.transparent.red && s[1] == raw.transparent.green &&
                                        s[2] == raw.transparent.blue;
            }
            for (int c = 0; c < colors; ++c) {
                const unsigned background = colors == 1 ? 0 : kBackgroundRgb[c];
                unsigned value = narrow(s[c]);
                // Palette pixels keep their index; their transparency is carried by blending the
                // palette entries below.
                if (out.colorType == PNG_COLOR_TYPE_PALETTE) {
                    value = s[0];
                } else if (transparent) {
                    value = background;
                } else if (alpha != opaque) {
                    value = Blend(s[c], alpha, background, out.bitDepth);
                    // Partial alpha only comes with an alpha channel, whose grey files are stored
                    // at 8 bits, so byte x is that pixel's byte.
                    if (depth == 24) {
                        blended[3 * x + c] = 1;
                    } else {
                        blended[x] = 1;
                    }
                }
                if (depth == 24) {
                    row[3 * static_cast<std::size_t>(x) + c] = static_cast<std::uint8_t>(value);
                } else {
                    PutStored(row, static_cast<std::size_t>(x), depth, value);
                }
            }
        }
        // Copied into place only after the row is complete, since PutStored needs a zeroed row to
        // OR into.
        std::copy(row.begin(), row.end(), out.pixels.begin() + y * out.rowBytes);
    }
    // Palette entries blended with their own alpha.
    out.paletteBlended.assign(out.palette.size(), 0);
    // Bounded by both lists: a short tRNS leaves later entries opaque, and a tRNS longer than the
    // palette is cut.
    for (std::size_t i = 0; i < raw.paletteAlpha.size() && 3 * i + 2 < out.palette.size(); ++i) {
        const unsigned alpha = raw.paletteAlpha[i];
        // Opaque entries stay as they are; alpha 0 yields exactly the background and is left
        // unmarked.
        for (int c = 0; c < 3 && alpha != 255; ++c) {
            std::uint8_t& entry = out.palette[3 * i + c];
            entry = Blend(entry, alpha, kBackgroundRgb[c], 8);
            out.paletteBlended[3 * i + c] = alpha != 0;
        }
    }
}

// The palette the reader gives: the blended PLTE chunk, or for grey files their own levels.
std::vector<std::uint8_t> ExpectedPngPalette(const PngReference& r) {
    // Colour and palette files return the PLTE bytes as read, empty when the file has none.
    if ((r.colorType & (PNG_COLOR_MASK_COLOR | PNG_COLOR_MASK_PALETTE)) != 0) {
        return r.palette;
    }
    // Grey files get an even ramp over the stored depth: at depth 4 there are 16 levels, level i
    // being i * 255 / 15, so level 1 is 17.
    const int levels = 1 << ExpectedPngDepth(r);
    std::vector<std::uint8_t> ramp;
    for (int i = 0; i < levels; ++i) {
        const auto level = static_cast<std::uint8_t>(i * 255 / (levels - 1));
        ramp.insert(ramp.end(), {level, level, level});
    }
    return ramp;
}

// Tolerance of one only for bytes marked as blended from a partial alpha; every other byte must
// match exactly.
bool Near(int a, int b, bool blended) {
    return blended ? std::abs(a - b) <= 1 : a == b;
}

// Empty when the palettes agree, else a description of the first difference; no expected entries
// means the image must have no palette.
std::string DiffersInPalette(CImageImpl& image, const std::vector<std::uint8_t>& expected,
                             const std::vector<std::uint8_t>& blended) {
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
        // A zero result from GetEntry counts as a missing entry.
        if (image.imagePalette->GetEntry(i, &rgb[0], &rgb[1], &rgb[2]) == 0) {
            return "no palette entry " + std::to_string(i);
        }
        for (std::size_t c = 0; c < 3; ++c) {
            const std::size_t at = 3 * static_cast<std::size_t>(i) + c;
            // Grey ramps have no blend marks, so the bound check treats their entries as exact.
            if (!Near(rgb[c], expected[at], at < blended.size() && blended[at] != 0)) {
                return "palette entry " + std::to_string(i) + " differs";
            }
        }
    }
    return "";
}

// --- JPEG ----------------------------------------------------------------------------------

constexpr int kCmykWithoutAdobeMarker = -4;

// 1 grey, 3 colour, 4 CMYK or YCCK with Adobe's marker, kCmykWithoutAdobeMarker, 0 for files
// that the reader refuses (no header, ...).
int JpegKind(const std::string& path) {
    // Reads only the header to sort the file; a file that cannot be opened counts as refused.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return 0;
    }
    jpeg_decompress_struct decoder;
    JpegErrorManager errors;
    decoder.err = UseQuietJpegErrors(errors);
    // volatile so the value stays defined after a long jump back to setjmp.
    volatile int kind = 0;
    if (setjmp(errors.recovery) == 0) {
        jpeg_create_decompress(&decoder);
        jpeg_stdio_src(&decoder, file);
        jpeg_read_header(&decoder, TRUE);
        if (decoder.jpeg_color_space == JCS_GRAYSCALE) {
            kind = 1;
        } else if (decoder.out_color_space == JCS_RGB) {
            kind = 3;
        } else if (decoder.jpeg_color_space == JCS_CMYK || decoder.jpeg_color_space == JCS_YCCK) {
            kind = decoder.saw_Adobe_marker ? 4 : kCmykWithoutAdobeMarker;
        }
    }
    // Reached on success and after a jump alike, so the decompressor and file are released either
    // way.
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
    // Asking for RGB output makes grey files arrive as three equal samples; the file's own
    // component count is kept just before.
    decoder.out_color_space = JCS_RGB;
    jpeg_start_decompress(&decoder);
    out.width = static_cast<int>(decoder.output_width);
    out.height = static_cast<int>(decoder.output_height);
    const std::size_t rowBytes = static_cast<std::size_t>(out.width) * 3;
    out.pixels.resize(rowBytes * static_cast<std::size_t>(out.height));
    // Each call writes one line into its slot, and output_scanline advances with it until the last
    // line.
    while (decoder.output_scanline < decoder.output_height) {
        JSAMPROW row = out.pixels.data() + rowBytes * decoder.output_scanline;
        jpeg_read_scanlines(&decoder, &row, 1);
    }
    jpeg_finish_decompress(&decoder);
}

// Opens the file and runs decode(file, decoder) on a fresh decompressor, the library's errors
// coming back here: whether the file opened and decode ran through without an error.
template <class Decode>
bool RunJpegDecode(const std::string& path, Decode decode) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    jpeg_decompress_struct decoder;
    JpegErrorManager errors;
    decoder.err = UseQuietJpegErrors(errors);
    // volatile so it keeps its value across the long jump; it becomes true only if decode returns
    // normally.
    volatile bool decoded = false;
    if (setjmp(errors.recovery) == 0) {
        decode(file, decoder);
        decoded = true;
    }
    jpeg_destroy_decompress(&decoder);
    std::fclose(file);
    return decoded;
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
    // Points descriptor 2 of the child at /dev/null, silencing djpeg's warnings.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawnp searches the PATH for argv[0], the program's name.
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    // A child that did not exit normally, for example one killed by a signal, gives -1.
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
    // The header's four fields must all parse and the single whitespace after the maximum be
    // consumed; only 255 as maximum and positive sizes pass.
    const bool header =
        std::fscanf(file, "%2s %d %d %d", magic, &out.width, &out.height, &maxValue) == 4 &&
        std::fgetc(file) != EOF && maxValue == 255 && out.width > 0 && out.height > 0;
    // P6 gives 3 channels, P5 gives 1, anything else 0, which fails the read.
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

// ok stays false when the file cannot be opened, libpng refuses it, or its rows pass the size cap.
PngReference DecodePngReference(const std::string& path) {
    PngReference out;
    PngDecode d;
    d.file = std::fopen(path.c_str(), "rb");
    if (d.file == nullptr) {
        return out;
    }
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietPngError, QuietPngWarning);
    d.info = d.png != nullptr ? png_create_info_struct(d.png) : nullptr;
    RawPng raw;
    // Short-circuits so a failed create never reaches the decode.
    out.ok = d.info != nullptr && RunPngDecode(d, out, raw);
    if (out.ok) {
        MakeExpectedRows(raw, out);
    }
    // Releases both structures whether the decode ran, failed or never started.
    png_destroy_read_struct(&d.png, &d.info, nullptr);
    std::fclose(d.file);
    return out;
}

// Empty when the image matches, else a description of the first difference found.
std::string DiffersFromPngReference(CImageImpl& image, const PngReference& r) {
    if (image.lpbi == nullptr || image.width != r.width || image.height != r.height) {
        return "not the reference's size";
    }
    if (image.depth != ExpectedPngDepth(r)) {
        return "depth " + std::to_string(image.depth);
    }
    const std::string palette = DiffersInPalette(image, ExpectedPngPalette(r), r.paletteBlended);
    if (!palette.empty()) {
        return palette;
    }
    // Recomputed from the image's own depth, so a depth mismatch would also show here.
    const std::size_t rowBytes = (static_cast<std::size_t>(r.width) * image.depth + 7) / 8;
    if (rowBytes != r.rowBytes) {
        return "row length " + std::to_string(rowBytes) + ", library's " +
               std::to_string(r.rowBytes);
    }
    const bool color = HasColorSamples(r);
    for (int y = 0; y < r.height; ++y) {
        // Image rows are stored bottom line first with a stride of effWidth, so reference line y
        // is image row height - 1 - y.
        const BYTE* row = image.bits + static_cast<std::size_t>(r.height - 1 - y) * image.effWidth;
        for (std::size_t i = 0; i < rowBytes; ++i) {
            // Colour is stored blue-green-red.
            const std::size_t from = color ? i - i % 3 + (2 - i % 3) : i;
            const std::size_t at = y * rowBytes + from;
            if (!Near(row[i], r.pixels[at], r.blended[at] != 0)) {
                return "line " + std::to_string(y) + " differs at byte " + std::to_string(i);
            }
        }
        // Padding between the row's end and the stride must stay zero.
        if (std::any_of(row + rowBytes, row + image.effWidth, [](BYTE b) { return b != 0; })) {
            return "bytes written beyond line " + std::to_string(y);
        }
    }
    return "";
}

JpegReference DecodeJpegReference(const std::string& path, const std::string& workDir) {
    JpegReference out;
    // Kind 0 leaves the status at kRefused.
    const int kind = JpegKind(path);
    if (kind == 0) {
        return out;
    }
    if (kind == kCmykWithoutAdobeMarker) {
        out.status = JpegReference::Status::kUnsupportedColors;
        return out;
    }
    out.fromCmyk = kind == 4;
    const std::string decoded = workDir + "/djpeg-output.pnm";
    // Removes any earlier output so a failing djpeg cannot leave an old picture to be read.
    std::remove(decoded.c_str());
    std::vector<std::string> arguments = {"djpeg"};
    if (kind == 3) {
        // Colour files are quantised to at most 128 colours; grey and CMYK files are decoded
        // plain.
        arguments.insert(arguments.end(), {"-colors", "128"});
    }
    arguments.insert(arguments.end(), {"-outfile", decoded, path});
    const int status = RunProgram(arguments);
    // djpeg ends with 2 after warnings (a cut-off file, say): the picture is still its decoding.
    if ((status == 0 || status == 2) && ReadPnm(decoded, out) &&
        out.channels == (out.fromCmyk ? 3 : kind)) {
        out.status = JpegReference::Status::kDecoded;
    }
    std::remove(decoded.c_str());
    return out;
}

std::string DiffersFromJpegReference(CImageImpl& image, const JpegReference& r) {
    if (image.lpbi == nullptr || image.width != r.width || image.height != r.height) {
        return "not the reference's size";
    }
    if (r.fromCmyk) {
        if (image.depth != 24 || image.imagePalette != nullptr) {
            return "not a 24-bit picture";
        }
    } else if (image.depth != 8 || image.imagePalette == nullptr) {
        return "not an 8-bit palette picture";
    }
    const int entries = r.fromCmyk ? 0 : image.imagePalette->GetEntryCount();
    // Grey pictures must carry a 256-entry palette, colour ones between 1 and 128 entries.
    if (!r.fromCmyk && (r.channels == 1 ? entries != 256 : entries < 1 || entries > 128)) {
        return "palette of " + std::to_string(entries) + " entries";
    }
    for (int y = 0; y < r.height; ++y) {
        const BYTE* row = image.bits + static_cast<std::size_t>(r.height - 1 - y) * image.effWidth;
        for (int x = 0; x < r.width; ++x) {
            const std::uint8_t* want =
                &r.pixels[(static_cast<std::size_t>(y) * r.width + x) * r.channels];
            BYTE rgb[3] = {};
            if (r.fromCmyk) {
                // CMYK pictures have no palette, so the colour is read from the bottom-up row
                // through GetColor.
                image.GetColor(x, r.height - 1 - y, &rgb[0], &rgb[1], &rgb[2]);
            } else {
                image.imagePalette->GetEntry(row[x], &rgb[0], &rgb[1], &rgb[2]);
            }
            // A grey reference sample must equal all three of the image's samples.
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
    // The lambda fills out by reference, so a failed read may leave it partly filled with ok
    // false.
    out.ok = RunJpegDecode(path, [&](std::FILE* file, jpeg_decompress_struct& decoder) {
        DecodeJpegInto(file, decoder, out);
    });
    return out;
}
