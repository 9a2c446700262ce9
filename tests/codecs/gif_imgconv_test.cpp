// imgconv as a user runs it on GIF files: the BMP it writes holds giflib's picture, with the
// palette prepared for transparent drawing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "gif_test_support.h"
#include "imagelib/codecs/bmp_image.h"
#include "support/temp_folder.h"

namespace {

const std::string kTool = std::string(SLIDORA_BINARY_DIR) + "/tools/imgconv";

TEST(ImgconvGif, WritesGiflibsPictureAsBmp) {
    TempFolder dir;
    giftest::GiflibImage interlaced;
    interlaced.width = 57;
    interlaced.height = 33;
    interlaced.interlaced = true;
    interlaced.globalTable = giftest::GreyTable(4);
    interlaced.localTable = giftest::GreyTable(256);
    interlaced.pixels = giftest::NoisyPixels(57, 33, 256, 3);
    giftest::GiflibImage transparent;
    transparent.width = 40;
    transparent.height = 21;
    transparent.globalTable = {{200, 0, 0}, {0, 200, 0}, {0, 0, 200}, {9, 9, 9}};
    transparent.transparent = 1;
    transparent.pixels = giftest::NoisyPixels(40, 21, 4, 5);
    const std::pair<const char*, giftest::GiflibImage> cases[] = {
        {"interlaced.gif", interlaced},
        {"transparent.gif", transparent},
    };
    for (const auto& [name, image] : cases) {
        const std::string gif = dir / name;
        const std::string bmp = gif + ".bmp";
        ASSERT_TRUE(giftest::WriteGiflib(gif, {image})) << name;
        ASSERT_EQ(std::system(("'" + kTool + "' '" + gif + "' '" + bmp + "'").c_str()), 0) << name;

        CBmpImageImpl written(bmp.c_str());
        giftest::Picture ours = giftest::PictureOf(written, written.ReadFile(""));
        giftest::Picture expected = giftest::AsOursShouldRead(giftest::ReadGiflib(gif));
        ASSERT_EQ(ours.result, 1) << name;
        // A BMP keeps neither the transparent index nor the length of a short table.
        ASSERT_GE(ours.palette.size(), expected.palette.size()) << name;
        ours.palette.resize(expected.palette.size());
        ours.transparent = expected.transparent;
        EXPECT_EQ(giftest::Difference(ours, expected), "") << name;
    }
}

}  // namespace
