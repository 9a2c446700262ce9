// The public PNG and JPEG suites beside the checkout, when present: every file the bare
// libraries decode reads to the same picture, every other file is refused without fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "codec_fixtures.h"
#include "imagelib/codecs/jpeg_image.h"
#include "imagelib/codecs/png_image.h"
#include "reference_decoders.h"
#include "support/skip.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Returns the regular files below folder whose extension, lowercased, is one of exts, which must
// be given lowercase and with their dot. A missing folder yields an empty list, which the tests
// treat as having no corpus.
std::vector<std::string> FilesUnder(const fs::path& folder,
                                    std::initializer_list<const char*> exts) {
    std::vector<std::string> files;
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        return files;
    }
    for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
        std::string ext = entry.path().extension().string();
        // The cast to unsigned char keeps std::tolower defined for bytes above 127; lowercasing
        // lets ".PNG" match ".png".
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if (entry.is_regular_file() && std::find(exts.begin(), exts.end(), ext) != exts.end()) {
            files.push_back(entry.path().string());
        }
    }
    // Directory order is unspecified, so sorting keeps the order of files and failures the same
    // from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

TEST(JpgPngCorpus, PngFilesReadAsLibpngDecodesThem) {
    const auto files = FilesUnder(fs::path(SLIDORA_CORPUS_DIR) / "png", {".png"});
    if (files.empty()) {
        SLIDORA_SKIP() << "no PNG corpus at " << SLIDORA_CORPUS_DIR;
    }
    int decoded = 0;
    for (const std::string& path : files) {
        const PngReference reference = DecodePngReference(path);
        CPngImageImpl image(path.c_str());
        const int result = image.ReadFile("");
        // When libpng refuses a file, the reader must refuse it too, and there is no picture to
        // compare.
        if (!reference.ok) {
            EXPECT_EQ(result, 0) << path;
            continue;
        }
        ++decoded;
        // A file the reference decodes but the reader refuses stops the test, since comparing
        // pictures would then be meaningless.
        ASSERT_EQ(result, 1) << path;
        EXPECT_EQ(DiffersFromPngReference(image, reference), "") << path;
    }
    // Guards against a corpus that is present but whose files are almost all refused.
    EXPECT_GT(decoded, 150);
}

TEST(JpgPngCorpus, JpegFilesReadAsDjpegDecodesThem) {
    const auto files = FilesUnder(fs::path(SLIDORA_CORPUS_DIR) / "jpeg", {".jpg", ".jpeg"});
    if (files.empty()) {
        SLIDORA_SKIP() << "no JPEG corpus at " << SLIDORA_CORPUS_DIR;
    }
    TempFolder work;
    int decoded = 0;
    for (const std::string& path : files) {
        const JpegReference reference = DecodeJpegReference(path, work.Path());
        CJpgImageImpl image(path.c_str());
        const int result = image.ReadFile("");
        // Files whose colours the reference cannot express are skipped, whatever the reader
        // returned.
        if (reference.status == JpegReference::Status::kUnsupportedColors) {
            continue;
        }
        if (reference.status != JpegReference::Status::kDecoded) {
            EXPECT_EQ(result, 0) << path;
            continue;
        }
        ++decoded;
        ASSERT_EQ(result, 1) << path;
        EXPECT_EQ(DiffersFromJpegReference(image, reference), "") << path;
    }
    EXPECT_GT(decoded, 50);
}

}  // namespace
