// imgconv as a user runs it on JPEG and PNG files: the BMP it writes shows, to a standard decoder
// (ImageMagick), the picture that djpeg or ImageMagick itself decode from the original.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "codec_fixtures.h"
#include "support/skip.h"
#include "support/temp_folder.h"

namespace {

const std::string kTool = std::string(SLIDORA_BINARY_DIR) + "/tools/imgconv";

// Standard output of a shell command.
std::string Output(const std::string& command) {
    std::string bytes;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) {
            bytes.append(buffer, n);
        }
        pclose(pipe);
    }
    return bytes;
}

// Red, green and blue bytes of every pixel, top line first.
std::string Colors(const std::string& path) {
    return Output("convert '" + path + "' -alpha off -depth 8 rgb:- 2>/dev/null");
}

TEST(ImgconvJpgPng, WritesTheReferencePictureAsBmp) {
    if (std::system("convert -version >/dev/null 2>&1") != 0) {
        SLIDORA_SKIP() << "ImageMagick is not installed";
    }
    TempFolder dir;
    JpegPicture jpeg;
    jpeg.width = 61;
    jpeg.height = 43;
    ASSERT_TRUE(WriteJpeg(dir / "colour.jpg", jpeg));
    jpeg.components = 1;
    ASSERT_TRUE(WriteJpeg(dir / "grey.jpg", jpeg));
    // Our pictures carry no gamma chunk, so ImageMagick shows their samples as they are.
    ASSERT_TRUE(WritePng(dir / "rgb.png", MakePngPicture(37, 29, 8, 2, true)));
    ASSERT_TRUE(WritePng(dir / "palette.png", MakePngPicture(37, 29, 4, 3, false)));

    struct Case {
        const char* name;
        std::string reference;  // command printing the reference picture's colours
    };
    const Case cases[] = {
        {"colour.jpg", "djpeg -colors 128 '" + dir / "colour.jpg" + "' | convert - -depth 8 rgb:-"},
        {"grey.jpg", "djpeg '" + dir / "grey.jpg" + "' | convert - -depth 8 rgb:-"},
        {"rgb.png", "convert '" + dir / "rgb.png" + "' -depth 8 rgb:-"},
        {"palette.png", "convert '" + dir / "palette.png" + "' -depth 8 rgb:-"},
    };
    for (const Case& c : cases) {
        const std::string bmp = dir / (std::string(c.name) + ".bmp");
        ASSERT_EQ(std::system(("'" + kTool + "' '" + dir / c.name + "' '" + bmp + "'").c_str()), 0)
            << c.name;
        const std::string reference = Output(c.reference + " 2>/dev/null");
        ASSERT_FALSE(reference.empty()) << c.name;
        EXPECT_TRUE(Colors(bmp) == reference) << c.name;
    }
}

}  // namespace
