/*
 * Tests GetModuleFileNameA, which gives the full path of the running program for a null module.
 * ProgramPath fetches that path into a buffer large enough to hold it, and the other tests compare
 * shorter buffers against its length. A buffer too small for the path and its terminator gets an
 * empty string and the size it needs. Any other module gives 0.
 */
#include "platform/base/module_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

std::string ProgramPath() {
    char buffer[4096];
    DWORD length = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
    EXPECT_GT(length, 0u);
    // A length below the buffer size shows that the path was not cut.
    EXPECT_LT(length, sizeof buffer);
    return std::string(buffer, length);
}

TEST(ModulePath, IsThisProgram) {
    std::filesystem::path path = ProgramPath();
    EXPECT_TRUE(path.is_absolute());
    EXPECT_EQ(path.filename(), "module_path_test");
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

// A buffer one byte short gets nothing and learns the size it needs; a path is never cut.
TEST(ModulePath, TooSmallBufferGetsTheSizeNeeded) {
    std::string path = ProgramPath();
    // The needed size counts the terminator. For a 19-byte path it is 20, and a 19-byte buffer
    // gets 20 back.
    auto needed = static_cast<DWORD>(path.size() + 1);
    std::string buffer(needed, '#');
    EXPECT_EQ(GetModuleFileNameA(nullptr, buffer.data(), needed - 1), needed);
    // The buffer gets an empty string, never the first part of the path.
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(GetModuleFileNameA(nullptr, buffer.data(), 0), needed);
    EXPECT_EQ(GetModuleFileNameA(nullptr, nullptr, 0), needed);
    // When the buffer fits, the return value is the length without the terminator.
    EXPECT_EQ(GetModuleFileNameA(nullptr, buffer.data(), needed), needed - 1);
    EXPECT_STREQ(buffer.c_str(), path.c_str());
}

TEST(ModulePath, OtherModulesAreUnknown) {
    char buffer[16];
    int someModule = 0;
    // Any address other than null counts as an unknown module.
    EXPECT_EQ(GetModuleFileNameA(&someModule, buffer, sizeof buffer), 0u);
}

}  // namespace
