#include "platform/base/regular_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "support/special_files.h"
#include "support/temp_folder.h"

namespace {

// What a descriptor reads to its end.
std::string ReadAll(int fd) {
    std::string text;
    char buffer[64];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(got));
    return text;
}

}  // namespace

// A regular file, also through a link, opens in blocking mode and reads whole, as a descriptor
// and as a stream.
TEST(OpenRegularFile, ARegularFileOpensForBlockingReads) {
    TempFolder folder;
    ASSERT_TRUE(WriteFile(folder / "a.txt", "contents"));
    ASSERT_EQ(symlink("a.txt", (folder / "link").c_str()), 0);
    for (const char* name : {"a.txt", "link"}) {
        SCOPED_TRACE(name);
        const int fd = OpenRegularFileForReading((folder / name).c_str());
        ASSERT_GE(fd, 0);
        EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
        EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
        EXPECT_EQ(ReadAll(fd), "contents");
        close(fd);

        std::FILE* file = OpenRegularFileStream((folder / name).c_str());
        ASSERT_NE(file, nullptr);
        char text[16] = {};
        EXPECT_EQ(std::fread(text, 1, sizeof text, file), 8u);
        EXPECT_STREQ(text, "contents");
        std::fclose(file);
    }
}

// Nothing that is not a regular file opens, and nothing waits: a FIFO without a writer would
// block a plain open for ever.
TEST(OpenRegularFile, AnythingElseFailsAtOnce) {
    const HangWatch watch(60);
    TempFolder folder;
    ASSERT_TRUE(std::filesystem::create_directory(folder / "sub"));
    struct Case {
        std::string name;
        std::string path;
        int error;
    };
    std::vector<Case> cases = {
        {"missing", folder / "missing", ENOENT},
        {"folder", folder / "sub", EISDIR},
    };
    for (const SpecialFileKind& special : kSpecialFiles) {
        const std::string path = folder / ("special" + std::to_string(cases.size()));
        ASSERT_TRUE(MakeSpecialFile(special.kind, path)) << special.name;
        cases.push_back({special.name, path,
                         special.kind == SpecialFile::DanglingLink ? ENOENT
                         : special.kind == SpecialFile::Socket     ? ENXIO
                                                                   : EINVAL});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errno = 0;
        EXPECT_EQ(OpenRegularFileForReading(c.path.c_str()), -1);
        EXPECT_EQ(errno, c.error);
        EXPECT_EQ(OpenRegularFileStream(c.path.c_str()), nullptr);
    }
    EXPECT_EQ(OpenRegularFileForReading(nullptr), -1);
    EXPECT_EQ(OpenRegularFileStream(nullptr), nullptr);
}
