/*
 * Writes one picture of each kind into a folder through the codec fixtures' writers and collects
 * the paths. Each writer's result is folded into one flag, so the caller gets either every path or
 * none.
 */
#include "support/picture_set.h"

#include "codecs/codec_fixtures.h"
#include "codecs/gif_test_support.h"
#include "codecs/photo_fixtures.h"
#include "support/picture_files.h"

std::vector<std::string> WritePicturesOfEveryKind(const std::string& folder) {
    std::vector<std::string> paths;
    bool written = true;
    // The path is added even when its write failed. Once `written` turns false it stays false,
    // because `&&` never sets it back.
    auto add = [&](const std::string& name, bool ok) {
        written = written && ok;
        paths.push_back(folder + "/" + name);
    };
    add("plain.bmp", WriteSolidBmp(folder + "/plain.bmp", 123, 45, RGB(200, 30, 90)));
    add("palette.bmp", WriteSolidBmp(folder + "/palette.bmp", 123, 45, RGB(9, 200, 31), 8));
    JpegPicture jpeg;
    jpeg.width = 301;
    jpeg.height = 157;
    add("colour.jpg", WriteJpeg(folder + "/colour.jpg", jpeg));
    // `jpeg` keeps its 301x157 size from colour.jpg. Only the component count and progressive mode
    // change for grey.jpg.
    jpeg.components = 1;
    jpeg.progressive = true;
    add("grey.jpg", WriteJpeg(folder + "/grey.jpg", jpeg));
    add("rgba.png", WritePng(folder + "/rgba.png", MakePngPicture(233, 119, 8, 6, false)));
    add("palette.png", WritePng(folder + "/palette.png", MakePngPicture(97, 211, 4, 3, true)));
    giftest::GiflibImage gif;
    gif.width = 250;
    gif.height = 140;
    gif.globalTable = giftest::GreyTable(64);
    gif.interlaced = true;
    gif.transparent = 3;
    gif.pixels = giftest::NoisyPixels(gif.width, gif.height, 64, 7);
    add("noisy.gif", giftest::WriteGiflib(folder + "/noisy.gif", {gif}));
    add("alpha.webp", WriteWebp(folder + "/alpha.webp", MakePngPicture(181, 97, 8, 6, false)));
    add("photo.heic", WriteHeic(folder + "/photo.heic", MakePngPicture(164, 118, 8, 2, false)));
    // Files that were written stay in the folder even when this returns an empty list.
    return written ? paths : std::vector<std::string>{};
}
