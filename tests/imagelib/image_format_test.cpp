/*
 * Tests the mapping from file names to image formats. GetExtension returns a pointer into the name
 * just past its last dot, or null when there is no dot, nothing follows it, or there is no name.
 * FormatFromExtension matches that text against the table from ImageFormats without regard to
 * case, and gives IMAGE_FORMAT_UNKNOWN for any miss or null. Further tests check that the table is
 * consistent, so each extension sits in one row and each row is found both by its format and by
 * its extensions, and pin which formats IsReadOnlyFormat reports.
 */
#include "imagelib/image_format.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(ImageFormat, ExtensionIsTheTextAfterTheLastDot) {
    struct Case {
        const char* name;
        const char* extension;  // null: none
    } cases[] = {
        {"photo.jpg", "jpg"}, {"a.b.png", "png"}, {"/dir.d/x", "d/x"}, {"ends.", nullptr},
        {"nodot", nullptr},   {"", nullptr},      {".bmp", "bmp"},
    };
    // The "/dir.d/x" row shows the last dot is searched in the whole string, not only in the final
    // path part, so an extension may contain a slash. ".bmp" shows that a leading dot still yields
    // an extension.
    for (const Case& c : cases) {
        const char* ext = GetExtension(c.name);
        if (!c.extension) {
            EXPECT_EQ(ext, nullptr) << c.name;
        } else {
            ASSERT_NE(ext, nullptr) << c.name;
            EXPECT_STREQ(ext, c.extension);
            EXPECT_GE(ext, c.name);  // a pointer into the name
        }
    }
    // A null name is accepted and gives null.
    EXPECT_EQ(GetExtension(nullptr), nullptr);
}

TEST(ImageFormat, NamesResolveThroughTheSortedTable) {
    struct Case {
        const char* name;
        int format;
    } cases[] = {
        {"photo.JPG", IMAGE_FORMAT_JPG},  {"photo.jpg", IMAGE_FORMAT_JPG},
        {"Photo.Jpg", IMAGE_FORMAT_JPG},  {"photo.jpeg", IMAGE_FORMAT_JPG},
        {"PHOTO.JPEG", IMAGE_FORMAT_JPG}, {"photo.jpe", IMAGE_FORMAT_UNKNOWN},
        {"a.b.png", IMAGE_FORMAT_PNG},    {"x.bmp", IMAGE_FORMAT_BMP},
        {"x.Gif", IMAGE_FORMAT_GIF},      {"picture.xpm", IMAGE_FORMAT_XPM},
        {"x.tif", IMAGE_FORMAT_UNKNOWN},  {"x.bm", IMAGE_FORMAT_UNKNOWN},
        {"x.bmpx", IMAGE_FORMAT_UNKNOWN}, {"x.", IMAGE_FORMAT_UNKNOWN},
        {"nodot", IMAGE_FORMAT_UNKNOWN},  {"x.aaa", IMAGE_FORMAT_UNKNOWN},
        {"x.zzz", IMAGE_FORMAT_UNKNOWN},  {"x.p\xC3\xA9g", IMAGE_FORMAT_UNKNOWN},
        {"x.webp", IMAGE_FORMAT_WEBP},    {"X.WebP", IMAGE_FORMAT_WEBP},
        {"x.heic", IMAGE_FORMAT_HEIF},    {"x.HEIF", IMAGE_FORMAT_HEIF},
        {"x.avif", IMAGE_FORMAT_HEIF},    {"x.heics", IMAGE_FORMAT_UNKNOWN},
        {"x.web", IMAGE_FORMAT_UNKNOWN},  {"x.avi", IMAGE_FORMAT_UNKNOWN},
    };
    for (const Case& c : cases) {
        // Each name passes through GetExtension first, so "nodot" and "x." reach
        // FormatFromExtension as null. Prefixes and longer forms of known extensions (jpe, bm,
        // bmpx, heics, web, avi) must stay unknown, so only whole extensions match. x.aaa and
        // x.zzz probe both ends of the sorted table.
        EXPECT_EQ(FormatFromExtension(GetExtension(c.name)), c.format) << c.name;
    }
    EXPECT_EQ(FormatFromExtension(nullptr), IMAGE_FORMAT_UNKNOWN);
}

// An extension in two rows would silently name only the first; a row that other code finds by its
// format must be the one the extensions lead to.
TEST(ImageFormat, EachExtensionNamesOneRow) {
    // Collects every extension across all rows; a failed insert means an extension appears twice.
    std::set<std::string> seen;
    for (const ImageFormatRow& row : ImageFormats()) {
        // The address of this very row is expected, not merely a row with the same format.
        EXPECT_EQ(FindImageFormat(row.format), &row) << row.format;
        for (const char* extension : row.extensions) {
            // Null entries in a row's extension list are skipped.
            if (!extension)
                continue;
            EXPECT_TRUE(seen.insert(extension).second) << extension;
            EXPECT_EQ(FindExtensionFormat(extension), &row) << extension;
        }
    }
    EXPECT_EQ(FindImageFormat(IMAGE_FORMAT_UNKNOWN), nullptr);
}

TEST(ImageFormat, OnlyWebpAndHeifAreReadOnly) {
    // Every format other than WebP and HEIF, IMAGE_FORMAT_UNKNOWN included, counts as writable.
    for (const int format : {IMAGE_FORMAT_BMP, IMAGE_FORMAT_JPG, IMAGE_FORMAT_GIF, IMAGE_FORMAT_PNG,
                             IMAGE_FORMAT_XPM, IMAGE_FORMAT_UNKNOWN})
        EXPECT_FALSE(IsReadOnlyFormat(format)) << format;
    EXPECT_TRUE(IsReadOnlyFormat(IMAGE_FORMAT_WEBP));
    EXPECT_TRUE(IsReadOnlyFormat(IMAGE_FORMAT_HEIF));
}
