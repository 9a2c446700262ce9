// The one check every reader's damaged-file table makes.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "codec_fixtures.h"
#include "support/captured_stderr.h"

// A damaged file at path read by an Image: it fails, keeps no block, says nothing on standard
// error and leaves no file open.
template <class Image>
void ExpectDamagedFileFailsQuietly(const std::string& path, const std::string& name) {
    const int openBefore = OpenFileCount();
    {
        CapturedStderr err;
        Image image(path.c_str());
        EXPECT_EQ(image.ReadFile(""), 0) << name;
        EXPECT_EQ(image.lpbi, nullptr) << name;
        EXPECT_EQ(err.Take(), "") << name;
    }
    EXPECT_EQ(OpenFileCount(), openBefore) << name;
}
