// The imgconv tool as a user runs it: exit codes, messages, the --info lines, and conversions
// whose output a standard decoder (ImageMagick, when installed) shows as the same picture.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/bmp_fixture.h"
#include "support/skip.h"
#include "support/temp_folder.h"
#include "support/without_root.h"

namespace fs = std::filesystem;

namespace {

const std::string kTool = std::string(SLIDORA_BINARY_DIR) + "/tools/imgconv";

struct ToolRun {
    int status;
    std::string output;  // standard output and standard error together
};

ToolRun Imgconv(const std::string& arguments, const std::string& tool = kTool) {
    FILE* pipe = popen((tool + " " + arguments + " 2>&1").c_str(), "r");
    ToolRun run{-1, {}};
    if (!pipe)
        return run;
    char buffer[256];
    while (std::fgets(buffer, sizeof(buffer), pipe))
        run.output += buffer;
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

bool HaveImageMagick() {
    return std::system("convert -version >/dev/null 2>&1") == 0;
}

// The picture's colours as ImageMagick decodes them, alpha left out.
std::string Decoded(const std::string& path) {
    FILE* pipe =
        popen(("convert '" + path + "' -alpha off -depth 8 rgb:- 2>/dev/null").c_str(), "r");
    std::string bytes;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        bytes.append(buffer, n);
    pclose(pipe);
    return bytes;
}

// Files of every depth and header kind, made here.
std::vector<std::string> MadeFiles() {
    std::vector<std::string> files;
    auto add = [&](const char* name, InfoHeader h, const std::vector<std::uint8_t>& table,
                   std::vector<std::uint8_t> pixels) {
        files.push_back(WriteTemp(name, MakeBmp(h, table, pixels)));
    };
    InfoHeader h;
    h.width = 7;
    h.height = 3;
    for (int depth : {1, 4, 8}) {
        h.bitCount = static_cast<std::uint16_t>(depth);
        std::vector<std::uint8_t> rows(3 * ((depth * 7 + 31) / 32 * 4));
        for (std::size_t i = 0; i < rows.size(); ++i)
            rows[i] = static_cast<std::uint8_t>(i * 37);
        add(("pal" + std::to_string(depth) + ".bmp").c_str(), h, Quads(1 << depth), rows);
    }
    h.bitCount = 24;
    std::vector<std::uint8_t> rgb(3 * 24);
    for (std::size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = static_cast<std::uint8_t>(i * 11);
    add("rgb24.bmp", h, {}, rgb);
    h.height = -3;
    add("rgb24topdown.bmp", h, {}, rgb);
    h = InfoHeader{};
    h.size = 124;
    h.bitCount = 16;
    h.compression = 3;  // BI_BITFIELDS
    h.masks = {0xF800, 0x07E0, 0x001F, 0};
    add("rgb16v5.bmp", h, {},
        {0x1F, 0x00, 0xE0, 0x07, 0x00, 0xF8, 0xFF, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8});
    h = InfoHeader{};
    h.compression = 1;  // BI_RLE8
    add("rle8.bmp", h, Quads(256), {4, 7, 0, 0, 2, 9, 2, 8, 0, 1});
    Bytes core;
    PutFileHeader(core, 0, 14 + 12 + 6).u32(12).u16(30).u16(8).u16(1).u16(1);
    core.u8(0).u8(0).u8(0).u8(255).u8(200).u8(100);
    for (int i = 0; i < 32; ++i)
        core.u8(i * 29);
    files.push_back(WriteTemp("core1.bmp", core.data));
    return files;
}

}  // namespace

TEST(Imgconv, InfoPrintsTheShape) {
    InfoHeader h;
    h.width = 5;
    h.height = -2;
    const std::string file =
        WriteTemp("info.bmp", MakeBmp(h, Quads(256), std::vector<std::uint8_t>(16)));
    const ToolRun run = Imgconv("--info " + file);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output,
              "width: 5\nheight: 2\ndepth: 8\ncolor type: 3\npalette entries: 256\n"
              "transparent index: -1\n");
}

TEST(Imgconv, FailuresExitWithOneLine) {
    const std::string good =
        WriteTemp("good.bmp", MakeBmp(InfoHeader{}, Quads(256), std::vector<std::uint8_t>(8)));
    const std::string bad = WriteTemp("bad.bmp", {'B', 'M', 0, 0});
    struct Case {
        std::string arguments;
        std::string output;
    } cases[] = {
        {"--info " + bad, "imgconv: cannot read: " + bad + "\n"},
        {bad + " " + TempPath("out.bmp"), "imgconv: cannot read: " + bad + "\n"},
        {good + " /nonexistent/folder/out.bmp",
         "imgconv: cannot write: /nonexistent/folder/out.bmp\n"},
        {good + " " + TempPath("out.tif"),
         "imgconv: no writer for the extension of: " + TempPath("out.tif") + "\n"},
        {"", "usage: imgconv --info FILE | imgconv IN OUT\n"},
    };
    for (const Case& c : cases) {
        const ToolRun run = Imgconv(c.arguments);
        EXPECT_EQ(run.status, 1) << c.arguments;
        EXPECT_EQ(run.output, c.output);
    }
}

// A write-protected OUT in a writable folder is refused as a failed open is, in every format.
TEST(Imgconv, WriteProtectedOutStaysAsItWas) {
    const std::vector<std::uint8_t> bmp =
        MakeBmp(InfoHeader{}, Quads(256), std::vector<std::uint8_t>(8));
    // The GIF writer names its own failure; the others leave it to imgconv.
    const struct {
        const char* ext;
        const char* message;
    } cases[] = {{"bmp", "cannot write"},
                 {"gif", "Can't open GIF for writing"},
                 {"jpg", "cannot write"},
                 {"png", "cannot write"}};
    for (const auto& c : cases) {
        const std::string ext = c.ext;
        const std::string expected = "imgconv: " + std::string(c.message) + ": ";
        TempFolder dir;
        const std::string good = dir / "good.bmp";
        ASSERT_TRUE(WriteFile(good, std::string(bmp.begin(), bmp.end())));
        // The tool runs from the folder too: the user may not reach the build folder.
        const std::string tool = dir / "imgconv";
        std::filesystem::copy_file(kTool, tool);
        const std::string out = dir / ("out." + ext);
        ASSERT_TRUE(WriteFile(out, "kept"));
        ASSERT_EQ(chmod(out.c_str(), 0444), 0);
        EXPECT_TRUE(HoldsWithoutRoot({dir.Path(), tool, good, out}, [&] {
            const ToolRun run = Imgconv(good + " " + out, tool);
            return run.status == 1 && run.output == expected + out + "\n";
        })) << ext;
        EXPECT_EQ(ReadFile(out), "kept") << ext;
        EXPECT_EQ(dir.Names().size(), 3u) << ext;
    }
}

TEST(Imgconv, ConvertedFilesShowTheSamePicture) {
    if (!HaveImageMagick())
        SLIDORA_SKIP() << "no ImageMagick";
    std::vector<std::string> inputs = MadeFiles();
    const fs::path suite = fs::path(SLIDORA_CORPUS_DIR) / "bmp" / "bmpsuite" / "g";
    if (fs::is_directory(suite)) {
        for (const auto& e : fs::directory_iterator(suite))
            inputs.push_back(e.path().string());
    }
    const std::string out = TempPath("converted.bmp");
    for (const std::string& in : inputs) {
        SCOPED_TRACE(in);
        const ToolRun run = Imgconv("'" + in + "' " + out);
        ASSERT_EQ(run.status, 0) << run.output;
        const std::string want = Decoded(in);
        EXPECT_FALSE(want.empty());
        EXPECT_TRUE(Decoded(out) == want);
    }
}

namespace {

// The --info line that starts with key, without the key.
std::string InfoValue(const std::string& file, const std::string& key) {
    const std::string output = Imgconv("--info '" + file + "'").output;
    const std::size_t at = output.find(key + ": ");
    if (at == std::string::npos)
        return "";
    const std::size_t start = at + key.size() + 2;
    return output.substr(start, output.find('\n', start) - start);
}

bool IsDeep(const std::string& file) {
    return std::stoi("0" + InfoValue(file, "depth")) > 8;
}

}  // namespace

// Each made BMP into each format, and the results of each format into each again: every output
// opens in ImageMagick, lossless outputs of lossless inputs show the same colours, and what a
// format cannot hold (more than 8 bits as GIF) fails with one line and leaves no file.
TEST(Imgconv, ConvertsEveryFormatIntoEveryFormat) {
    if (!HaveImageMagick())
        SLIDORA_SKIP() << "no ImageMagick";
    InfoHeader two;
    two.width = 9;
    two.height = 5;
    two.bitCount = 2;
    std::vector<std::uint8_t> rows(5 * 4);
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = static_cast<std::uint8_t>(i * 53);
    std::vector<std::string> sources = MadeFiles();
    sources.push_back(WriteTemp("pal2.bmp", MakeBmp(two, Quads(4), rows)));

    const char* const formats[] = {"bmp", "gif", "png", "jpg"};
    std::vector<std::string> made;  // every file written from a made BMP: the second round's inputs
    auto convert = [&](const std::string& in, const std::string& stem, bool keep) {
        const bool lossless = in.substr(in.size() - 4) != ".jpg";
        // What the lossless outputs must show: the input as ImageMagick shows it, but for 2-bit
        // BMP files, which it does not read, what the first of them shows.
        std::string want = InfoValue(in, "depth") == "2" ? "" : Decoded(in);
        for (const char* ext : formats) {
            const std::string out = TempPath(stem + "." + ext);
            std::remove(out.c_str());
            SCOPED_TRACE(in + " -> " + out);
            const ToolRun run = Imgconv("'" + in + "' '" + out + "'");
            if (std::string(ext) == "gif" && IsDeep(in)) {
                EXPECT_EQ(run.status, 1);
                EXPECT_EQ(run.output, "imgconv: GIF Images must be 8 bit or less: " + out + "\n");
                EXPECT_FALSE(fs::exists(out));
                continue;
            }
            ASSERT_EQ(run.status, 0) << run.output;
            const std::string decoded = Decoded(out);
            EXPECT_FALSE(decoded.empty()) << "ImageMagick cannot open it";
            if (lossless && std::string(ext) != "jpg") {
                if (want.empty())
                    want = decoded;
                EXPECT_TRUE(decoded == want);
            }
            if (keep)
                made.push_back(out);
        }
    };
    for (const std::string& in : sources) {
        const std::string stem = fs::path(in).stem().string();
        convert(in, stem + "-first", true);
    }
    for (const std::string& in : made) {
        const std::string stem = fs::path(in).filename().string();
        convert(in, stem + "-second", false);
    }
    // BMP files of 2 bits are valid, but few programs open them: they become 4-bit files.
    const std::string out = TempPath("pal2-again.bmp");
    ASSERT_EQ(Imgconv(sources.back() + " " + out).status, 0);
    EXPECT_EQ(InfoValue(out, "depth"), "4");
}

namespace {

const std::string kPattern = std::string(SLIDORA_BINARY_DIR) + "/tools/imgpattern";

bool RunsQuietly(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace

// WebP, HEIC and AVIF files, made from our own pattern by their libraries' encoders, are read by
// extension: --info shows them, a lossless one converts to the same picture, and none is written.
TEST(Imgconv, ReadsButNeverWritesWebpAndHeif) {
    for (const char* tool : {"cwebp", "heif-enc", "avifenc"}) {
        if (!RunsQuietly(std::string("command -v ") + tool))
            SLIDORA_SKIP() << "no " << tool;
    }
    if (!HaveImageMagick())
        SLIDORA_SKIP() << "no ImageMagick";
    TempFolder dir;
    const std::string png = dir / "rings.png";
    ASSERT_TRUE(RunsQuietly(kPattern + " rings 37 29 24 " + png));
    const struct {
        const char* file;
        std::string encode;
        const char* shape;  // the --info lines of width and height
        bool lossless;
    } cases[] = {
        {"rings.webp", "cwebp -lossless " + png + " -o " + (dir / "rings.webp"),
         "width: 37\nheight: 29\n", true},
        {"rings.avif", "avifenc --lossless " + png + " " + (dir / "rings.avif"),
         "width: 37\nheight: 29\n", true},
        {"turned.avif", "avifenc --lossless --irot 1 " + png + " " + (dir / "turned.avif"),
         "width: 29\nheight: 37\n", false},
        {"rings.heic", "heif-enc -q 90 " + png + " -o " + (dir / "rings.heic"),
         "width: 37\nheight: 29\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(RunsQuietly(c.encode));
        const std::string in = dir / c.file;
        const ToolRun info = Imgconv("--info " + in);
        EXPECT_EQ(info.status, 0);
        EXPECT_EQ(info.output, std::string(c.shape) +
                                   "depth: 24\ncolor type: 2\npalette entries: 0\n"
                                   "transparent index: -1\n");
        const std::string out = dir / "out.png";
        const ToolRun convert = Imgconv(in + " " + out);
        ASSERT_EQ(convert.status, 0) << convert.output;
        if (c.lossless) {
            EXPECT_TRUE(Decoded(out) == Decoded(png));
        }
        for (const char* ext : {"webp", "heic", "heif", "avif"}) {
            const std::string target = dir / (std::string("again.") + ext);
            const ToolRun write = Imgconv(in + " " + target);
            EXPECT_EQ(write.status, 1);
            EXPECT_EQ(write.output, "imgconv: no writer for the extension of: " + target + "\n");
            EXPECT_FALSE(fs::exists(target));
        }
    }
}
