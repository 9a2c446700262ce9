/*
 * Tests reading and writing INI-style settings files through GetPrivateProfileStringA and
 * WritePrivateProfileStringA. Reading is driven by a table of file texts, each with a section, a
 * key and the value expected back. Writing is driven by a table of files before and after one
 * write, and each case also checks that no temporary file is left behind. The remaining tests
 * cover files that are missing, unreadable or special, and buffer cutting. They also cover
 * rejected names and values, permissions, links, and failures that must leave the old file
 * untouched. The final test writes values and reads each one back.
 */
#include "platform/base/profile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "support/special_files.h"
#include "support/temp_folder.h"
#include "support/without_root.h"

namespace {

// Any text that cannot occur as an expected value works here. It tells "key not found" apart from
// a key whose value is empty.
constexpr char kDefault[] = "<default>";

std::string Get(const std::string& path, const char* section, const char* key) {
    // The 300-byte buffer holds at most 299 value bytes, which is what the mebibyte test expects.
    char buffer[300];
    GetPrivateProfileStringA(section, key, kDefault, buffer, sizeof buffer, path.c_str());
    return buffer;
}

struct ReadCase {
    const char* name;
    std::string text;
    const char* section;
    const char* key;
    std::string expected;
};

// Shown as the case's name (also in the test names that ctest lists).
void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.name;
}

class ProfileRead : public testing::TestWithParam<ReadCase> {};

TEST_P(ProfileRead, FindsTheValue) {
    TempFolder folder;
    std::string path = folder / "slidora.ini";
    ASSERT_TRUE(WriteFile(path, GetParam().text));
    EXPECT_EQ(Get(path, GetParam().section, GetParam().key), GetParam().expected);
}

using namespace std::string_literals;

// The parameter names must be valid test-name characters, so they use letters and underscores
// only. Cases built with a "s" suffix are std::string literals, so their embedded zero bytes stay
// in the file text. Taken together, the cases show that names match without case and blanks around
// names and values are trimmed. They also show that one outer pair of quotes is removed, and that
// only the first matching section and key count.
INSTANTIATE_TEST_SUITE_P(
    Rules, ProfileRead,
    testing::Values(ReadCase{"plain", "[Slidora]\nWaitSec=5\n", "Slidora", "WaitSec", "5"},
                    ReadCase{"names_without_case", "[sLIDORA]\nwaitsec=5\n", "Slidora", "WaitSec",
                             "5"},
                    ReadCase{"blanks_trimmed", "  [ Slidora ] \n \tWaitSec  = \t 5 \t\n", "Slidora",
                             "WaitSec", "5"},
                    ReadCase{"quotes_removed", "[S]\nK=\" a b \"\n", "S", "K", " a b "},
                    ReadCase{"one_pair_of_quotes", "[S]\nK=\"\"x\"\"\n", "S", "K", "\"x\""},
                    ReadCase{"lone_quote_kept", "[S]\nK=\"\n", "S", "K", "\""},
                    ReadCase{"open_quote_kept", "[S]\nK=\"abc\n", "S", "K", "\"abc"},
                    ReadCase{"crlf", "[S]\r\nK=v\r\nL=w\r\n", "S", "K", "v"},
                    ReadCase{"crlf_last_line", "[S]\r\nK=v\r\n", "S", "K", "v"},
                    ReadCase{"byte_order_mark", "\xEF\xBB\xBF[S]\nK=v\n", "S", "K", "v"},
                    ReadCase{"mark_only_at_start", "\n\xEF\xBB\xBF[S]\nK=v\n", "S", "K", kDefault},
                    ReadCase{"first_section_wins", "[S]\nK=1\n[S]\nK=2\n", "S", "K", "1"},
                    ReadCase{"first_key_wins", "[S]\nK=1\nK=2\n", "S", "K", "1"},
                    ReadCase{"key_before_any_section", "K=0\n[S]\nK=1\n", "S", "K", "1"},
                    ReadCase{"key_of_other_section", "[T]\nK=1\n[S]\nL=2\n", "S", "K", kDefault},
                    ReadCase{"section_name_prefix", "[Slidora2]\nK=1\n", "Slidora", "K", kDefault},
                    ReadCase{"key_name_prefix", "[S]\nKey=1\n", "S", "K", kDefault},
                    ReadCase{"line_without_equals", "[S]\nK\nK=v\n", "S", "K", "v"},
                    ReadCase{"only_line_without_equals", "[S]\nK\n", "S", "K", kDefault},
                    ReadCase{"equals_in_value", "[S]\nK=a=b\n", "S", "K", "a=b"},
                    ReadCase{"empty_value", "[S]\nK=\n", "S", "K", ""},
                    ReadCase{"no_final_newline", "[S]\nK=v", "S", "K", "v"},
                    ReadCase{"comment_line", "[S]\n;K=1\nK=2\n", "S", "K", "2"},
                    ReadCase{"text_after_header", "[S] ; note\nK=v\n", "S", "K", "v"},
                    ReadCase{"header_without_bracket", "[S\nK=v\n", "S", "K", kDefault},
                    ReadCase{"zero_byte_ends_value", "[S]\nK=ab\0cd\n"s, "S", "K", "ab"},
                    ReadCase{"garbage_before_section",
                             "\x00\xff\x01\x02junk\n\xfe=\xfd\n[S]\nK=v\n"s, "S", "K", "v"},
                    ReadCase{"binary_garbage",
                             "\x7f"
                             "ELF\x02\x01\x01\x00\x00\xff\xfe[\x01=\x02"s,
                             "S", "K", kDefault},
                    ReadCase{"empty_file", "", "S", "K", kDefault}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(ProfileReadFile, MissingFileGivesDefault) {
    TempFolder folder;
    EXPECT_EQ(Get(folder / "none.ini", "S", "K"), kDefault);
    // A read must not create the file it looks for.
    EXPECT_FALSE(std::filesystem::exists(folder / "none.ini"));
}

TEST(ProfileReadFile, FolderGivesDefault) {
    TempFolder folder;
    EXPECT_EQ(Get(folder.Path(), "S", "K"), kDefault);
}

TEST(ProfileReadFile, WhatIsNotARegularFileGivesDefaultWithoutWaiting) {
    // The file is made as each special kind in turn, and each read must give the default instead
    // of blocking on it.
    const HangWatch watch(60);
    for (const SpecialFileKind& special : kSpecialFiles) {
        SCOPED_TRACE(special.name);
        TempFolder folder;
        ASSERT_TRUE(MakeSpecialFile(special.kind, folder / "s.ini"));
        EXPECT_EQ(Get(folder / "s.ini", "S", "K"), kDefault);
    }
}

TEST(ProfileReadFile, UnreadableFileGivesDefault) {
    TempFolder folder;
    ASSERT_TRUE(WriteFile(folder / "s.ini", "[S]\nK=v\n"));
    // Mode 0 keeps out every user but root, which reads regardless. HoldsWithoutRoot is therefore
    // given both paths and the check to make.
    chmod((folder / "s.ini").c_str(), 0);
    EXPECT_TRUE(HoldsWithoutRoot({folder.Path(), folder / "s.ini"},
                                 [&] { return Get(folder / "s.ini", "S", "K") == kDefault; }));
}

TEST(ProfileReadFile, MebibyteLinesAreRead) {
    TempFolder folder;
    std::string longLine(1 << 20, 'x');
    // The key sits after a 1 MiB line. The last value is also 1 MiB long, has no final newline,
    // and is cut to 299 bytes by the helper's buffer.
    ASSERT_TRUE(WriteFile(folder / "s.ini", longLine + "\n[S]\nK=v\nL=" + longLine));
    EXPECT_EQ(Get(folder / "s.ini", "S", "K"), "v");
    EXPECT_EQ(Get(folder / "s.ini", "S", "L"), std::string(299, 'x'));
}

TEST(ProfileReadFile, NullSectionOrKeyGivesDefault) {
    TempFolder folder;
    ASSERT_TRUE(WriteFile(folder / "s.ini", "[S]\nK=v\n"));
    EXPECT_EQ(Get(folder / "s.ini", nullptr, "K"), kDefault);
    EXPECT_EQ(Get(folder / "s.ini", "S", nullptr), kDefault);
}

struct CutCase {
    const char* value;
    DWORD size;
    const char* expected;
    DWORD returned;
};

TEST(ProfileReadFile, CopiesAtMostSizeLessOneBytes) {
    TempFolder folder;
    std::string path = folder / "s.ini";
    const CutCase cases[] = {
        {"abcdef", 10, "abcdef", 6}, {"abcdef", 7, "abcdef", 6}, {"abcdef", 6, "abcde", 5},
        {"abcdef", 2, "a", 1},       {"abcdef", 1, "", 0},
    };
    for (const CutCase& c : cases) {
        ASSERT_TRUE(WriteFile(path, std::string("[S]\nK=") + c.value + "\n"));
        char buffer[16];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(GetPrivateProfileStringA("S", "K", "", buffer, c.size, path.c_str()), c.returned);
        EXPECT_STREQ(buffer, c.expected) << "size " << c.size;
        // The byte at index size must stay '#', so nothing is written past the given size.
        EXPECT_EQ(buffer[c.size], '#') << "written past the buffer at size " << c.size;
        // The default is cut the same way.
        EXPECT_EQ(GetPrivateProfileStringA("S", "X", c.value, buffer, c.size, path.c_str()),
                  c.returned);
        EXPECT_STREQ(buffer, c.expected);
    }
}

TEST(ProfileReadFile, SizeZeroWritesNothing) {
    char buffer[4] = {'#', '#', '#', '#'};
    // With size 0, not even a terminator is written. The path does not exist, so the default would
    // have been used.
    EXPECT_EQ(GetPrivateProfileStringA("S", "K", "abc", buffer, 0, "/nonexistent"), 0u);
    EXPECT_EQ(buffer[0], '#');
}

TEST(ProfileReadFile, NullDefaultIsEmpty) {
    char buffer[8] = "#######";
    // A null default gives an empty string and a return of 0.
    EXPECT_EQ(GetPrivateProfileStringA("S", "K", nullptr, buffer, 8, "/nonexistent"), 0u);
    EXPECT_STREQ(buffer, "");
}

struct WriteCase {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    std::string after;
};

void PrintTo(const WriteCase& c, std::ostream* out) {
    *out << c.name;
}

class ProfileWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(ProfileWrite, ChangesOnlyTheKeyLine) {
    TempFolder folder;
    std::string path = folder / "slidora.ini";
    ASSERT_TRUE(WriteFile(path, GetParam().before));
    EXPECT_TRUE(WritePrivateProfileStringA(GetParam().section, GetParam().key, GetParam().value,
                                           path.c_str()));
    EXPECT_EQ(ReadFile(path), GetParam().after);
    // Only the settings file may remain, so any temporary file used during the write is gone
    // afterwards.
    EXPECT_EQ(folder.Names(), std::set<std::string>{"slidora.ini"}) << "a temporary file is left";
}

// The replaced line is written as "key=value" without its old blanks, and every other line keeps
// its bytes. A new key goes after the section's last key line, ahead of any blank or comment lines
// that follow. A new section is appended at the end. The file's CRLF or LF ending is reused, and a
// missing final newline is added first. Names are matched without case: the header keeps its
// spelling, while the key line is rewritten in the caller's case.
INSTANTIATE_TEST_SUITE_P(
    Rules, ProfileWrite,
    testing::Values(
        WriteCase{"replace_keeps_other_lines",
                  "; top\n[A]\n x = 1 \n\n[S]\nK = old \nM=2\n\n[B]\ny=3",  //
                  "S", "K", "new", "; top\n[A]\n x = 1 \n\n[S]\nK=new\nM=2\n\n[B]\ny=3"},
        WriteCase{"add_after_last_key", "[S]\nA=1\n\n[T]\nB=2\n", "S", "C", "3",
                  "[S]\nA=1\nC=3\n\n[T]\nB=2\n"},
        WriteCase{"add_before_trailing_comment", "[S]\nA=1\n; about T\n[T]\n", "S", "K", "v",
                  "[S]\nA=1\nK=v\n; about T\n[T]\n"},
        WriteCase{"add_to_empty_section", "[S]\n[T]\n", "S", "K", "v", "[S]\nK=v\n[T]\n"},
        WriteCase{"add_to_header_without_newline", "[S]", "S", "K", "v", "[S]\nK=v\n"},
        WriteCase{"add_after_key_without_newline", "[S]\nA=1", "S", "K", "v", "[S]\nA=1\nK=v\n"},
        WriteCase{"new_section_at_end", "[T]\nB=2\n", "S", "K", "v", "[T]\nB=2\n[S]\nK=v\n"},
        WriteCase{"new_section_after_no_newline", "[T]\nB=2", "S", "K", "v",
                  "[T]\nB=2\n[S]\nK=v\n"},
        WriteCase{"empty_file", "", "S", "K", "v", "[S]\nK=v\n"},
        WriteCase{"crlf_replace", "[S]\r\nA=1\r\nB=2\r\n", "S", "A", "9", "[S]\r\nA=9\r\nB=2\r\n"},
        WriteCase{"crlf_add", "[S]\r\nA=1\r\n", "S", "K", "v", "[S]\r\nA=1\r\nK=v\r\n"},
        WriteCase{"crlf_new_section", "[T]\r\nB=2", "S", "K", "v", "[T]\r\nB=2\r\n[S]\r\nK=v\r\n"},
        WriteCase{"crlf_last_line_cut_after_cr", "[T]\r\nB=2\r", "S", "K", "v",
                  "[T]\r\nB=2\r\n[S]\r\nK=v\r\n"},
        WriteCase{"crlf_add_after_cut_cr", "[S]\r\nA=1\r", "S", "K", "v", "[S]\r\nA=1\r\nK=v\r\n"},
        WriteCase{"byte_order_mark_kept", "\xEF\xBB\xBF[S]\nA=1\n", "S", "A", "9",
                  "\xEF\xBB\xBF[S]\nA=9\n"},
        WriteCase{"byte_order_mark_only", "\xEF\xBB\xBF", "S", "K", "v", "\xEF\xBB\xBF[S]\nK=v\n"},
        WriteCase{"names_without_case", "[slidora]\nimagepath=/a/\n", "Slidora", "ImagePath", "/b/",
                  "[slidora]\nImagePath=/b/\n"},
        WriteCase{"first_of_duplicates", "[S]\nK=1\nK=2\n[S]\nK=3\n", "S", "K", "9",
                  "[S]\nK=9\nK=2\n[S]\nK=3\n"},
        WriteCase{"binary_lines_kept", "\x00\xff junk\n\x01\x02"s, "S", "K", "v",
                  "\x00\xff junk\n\x01\x02\n[S]\nK=v\n"s},
        WriteCase{"utf8_value", "[S]\n", "S", "ImagePath", "/home/写真/café/",
                  "[S]\nImagePath=/home/写真/café/\n"}),
    [](const testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

// The settings dialog writes five keys one after the other; Gif, Info and anything else in the
// file stay as they were.
TEST(ProfileWriteFile, DialogSaveKeepsOtherKeys) {
    TempFolder folder;
    std::string path = folder / "slidora.ini";
    ASSERT_TRUE(
        WriteFile(path, "[Slidora]\r\nGif=1\r\nWaitSec=9\r\nInfo=10\r\n\r\n[Other]\r\nX=1\r\n"));
    const char* writes[][2] = {{"ImagePath", "/pics/"},
                               {"WaitSec", "5"},
                               {"DispMode", "1"},
                               {"DispTurn", "-1"},
                               {"BGColor", "0000FF"}};
    for (const auto& [key, value] : writes) {
        ASSERT_TRUE(WritePrivateProfileStringA("Slidora", key, value, path.c_str()));
    }
    // WaitSec changes in place. The four new keys follow Info in the order they were written,
    // ahead of the blank line, and they use the file's CRLF.
    EXPECT_EQ(ReadFile(path),
              "[Slidora]\r\nGif=1\r\nWaitSec=5\r\nInfo=10\r\nImagePath=/pics/\r\nDispMode=1\r\n"
              "DispTurn=-1\r\nBGColor=0000FF\r\n\r\n[Other]\r\nX=1\r\n");
}

TEST(ProfileWriteFile, CreatesMissingFile) {
    TempFolder folder;
    std::string path = folder / "slidora.ini";
    EXPECT_TRUE(WritePrivateProfileStringA("Slidora", "WaitSec", "5", path.c_str()));
    EXPECT_EQ(ReadFile(path), "[Slidora]\nWaitSec=5\n");
    // umask cannot be read without setting it, so it is set to 0 and then put back at once. With a
    // mask of 022, the expected mode is 0644.
    mode_t mask = umask(0);
    umask(mask);
    struct stat status;
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask);
}

TEST(ProfileWriteFile, KeepsPermissions) {
    TempFolder folder;
    std::string path = folder / "s.ini";
    ASSERT_TRUE(WriteFile(path, "[S]\nK=1\n"));
    chmod(path.c_str(), 0640);
    EXPECT_TRUE(WritePrivateProfileStringA("S", "K", "2", path.c_str()));
    struct stat status;
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    // 07777 also covers the setuid, setgid and sticky bits, so the replaced file must match the
    // old mode exactly.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST(ProfileWriteFile, WriteProtectedFileStaysAsItWas) {
    TempFolder folder;
    std::string path = folder / "s.ini";
    ASSERT_TRUE(WriteFile(path, "[S]\nK=1\n"));
    // Root can write regardless of mode, which is why the check goes through HoldsWithoutRoot. The
    // contents and the folder listing are checked afterwards either way.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    EXPECT_TRUE(HoldsWithoutRoot({folder.Path(), path}, [&] {
        return !WritePrivateProfileStringA("S", "K", "2", path.c_str());
    }));
    EXPECT_EQ(ReadFile(path), "[S]\nK=1\n");
    EXPECT_EQ(folder.Names(), std::set<std::string>{"s.ini"});
}

TEST(ProfileWriteFile, WritesThroughSymbolicLink) {
    TempFolder folder;
    ASSERT_TRUE(WriteFile(folder / "real.ini", "[S]\nK=1\n"));
    ASSERT_EQ(symlink("real.ini", (folder / "s.ini").c_str()), 0);
    EXPECT_TRUE(WritePrivateProfileStringA("S", "K", "2", (folder / "s.ini").c_str()));
    // The link stays a link, and the write lands in the file it points to.
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "s.ini"));
    EXPECT_EQ(ReadFile(folder / "real.ini"), "[S]\nK=2\n");
}

// A reader that opened the old file keeps seeing it whole: the new file is renamed over it,
// never written into it.
TEST(ProfileWriteFile, ReplacesTheFileInsteadOfRewritingIt) {
    TempFolder folder;
    std::string path = folder / "s.ini";
    ASSERT_TRUE(WriteFile(path, "[S]\nK=old\n"));
    // The reader opens the file before the write, so it holds the old file while the new one takes
    // its place.
    std::ifstream reader(path, std::ios::binary);
    EXPECT_TRUE(WritePrivateProfileStringA("S", "K", "new", path.c_str()));
    std::string seen((std::istreambuf_iterator<char>(reader)), std::istreambuf_iterator<char>());
    EXPECT_EQ(seen, "[S]\nK=old\n");
    EXPECT_EQ(ReadFile(path), "[S]\nK=new\n");
}

struct RejectCase {
    const char* section;
    const char* key;
    const char* value;
};

TEST(ProfileWriteFile, RejectsWhatCouldNotBeReadBack) {
    TempFolder folder;
    std::string path = folder / "s.ini";
    const std::string before = "[S]\nK=1\n";
    // Each case would read back differently. A CR or newline in a value or section would split its
    // line, and "K=" or "S]" would be cut at the delimiter. Keys starting with a blank, '[' or ';'
    // would be trimmed, taken as a header or taken as a comment. Empty or null arguments are
    // rejected as well.
    const RejectCase cases[] = {
        {"S", "K", "two\nlines"}, {"S", "K", "cr\r"}, {"S", "K=", "v"},    {"S]", "K", "v"},
        {"S\n", "K", "v"},        {"S", "", "v"},     {"", "K", "v"},      {"S", " K", "v"},
        {"S", "[K", "v"},         {"S", ";K", "v"},   {nullptr, "K", "v"}, {"S", nullptr, "v"},
        {"S", "K", nullptr},
    };
    for (const RejectCase& c : cases) {
        ASSERT_TRUE(WriteFile(path, before));
        // errno is cleared first, so the EINVAL below must come from this call.
        errno = 0;
        EXPECT_FALSE(WritePrivateProfileStringA(c.section, c.key, c.value, path.c_str()))
            << (c.section ? c.section : "null") << " / " << (c.key ? c.key : "null");
        EXPECT_EQ(errno, EINVAL);
        EXPECT_EQ(ReadFile(path), before);
    }
    // A null path and an empty path are both rejected with EINVAL.
    for (const char* noPath : {static_cast<const char*>(nullptr), ""}) {
        errno = 0;
        EXPECT_FALSE(WritePrivateProfileStringA("S", "K", "v", noPath));
        EXPECT_EQ(errno, EINVAL);
    }
}

TEST(ProfileWriteFile, FailsOnFolder) {
    TempFolder folder;
    std::string path = folder / "s.ini";
    ASSERT_TRUE(std::filesystem::create_directory(path));
    EXPECT_FALSE(WritePrivateProfileStringA("S", "K", "v", path.c_str()));
    // The folder is left in place, and no temporary file is created beside it.
    EXPECT_EQ(errno, EISDIR);
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_EQ(folder.Names(), std::set<std::string>{"s.ini"});
}

TEST(ProfileWriteFile, FailsWhereNoFolderIs) {
    TempFolder folder;
    ASSERT_TRUE(WriteFile(folder / "file", "x"));
    // ENOTDIR comes when a regular file stands where a folder should be. ENOENT comes when the
    // folder does not exist.
    EXPECT_FALSE(WritePrivateProfileStringA("S", "K", "v", (folder / "file/s.ini").c_str()));
    EXPECT_EQ(errno, ENOTDIR);
    EXPECT_FALSE(WritePrivateProfileStringA("S", "K", "v", (folder / "none/s.ini").c_str()));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(ReadFile(folder / "file"), "x");
}

TEST(ProfileWriteFile, FailsInReadOnlyFolderKeepingOldFile) {
    TempFolder folder;
    std::string path = folder / "s.ini";
    ASSERT_TRUE(WriteFile(path, "[S]\nK=1\n"));
    // Mode 0555 blocks making a new file in the folder, so the replacement file cannot be created
    // and the call gives EACCES.
    chmod(folder.Path().c_str(), 0555);
    EXPECT_TRUE(HoldsWithoutRoot({folder.Path(), path}, [&] {
        return !WritePrivateProfileStringA("S", "K", "2", path.c_str()) && errno == EACCES;
    }));
    // Write permission is restored, so the folder and its files can be removed afterwards.
    chmod(folder.Path().c_str(), 0700);
    EXPECT_EQ(ReadFile(path), "[S]\nK=1\n");
    EXPECT_EQ(folder.Names(), std::set<std::string>{"s.ini"});
}

// A full disk, made with a file size limit that also holds for root.
TEST(ProfileWriteFile, FailsOnFullDiskKeepingOldFile) {
    TempFolder folder;
    std::string path = folder / "s.ini";
    ASSERT_TRUE(WriteFile(path, "[S]\nK=1\n"));
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    // The 64-byte limit is below the roughly 207 bytes the new file needs, but it has no effect on
    // the 8-byte file already there.
    small.rlim_cur = 64;
    // SIGXFSZ is ignored, so a write beyond the limit fails with EFBIG instead of ending the
    // process.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    BOOL written =
        WritePrivateProfileStringA("S", "K", std::string(200, 'v').c_str(), path.c_str());
    // errno is saved now, because the setrlimit and signal calls below may change it.
    const int error = errno;
    // The old limit and handler are restored before any check, so the rest of the run can write
    // files normally.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(error, EFBIG);
    EXPECT_EQ(ReadFile(path), "[S]\nK=1\n");
    EXPECT_EQ(folder.Names(), std::set<std::string>{"s.ini"});
}

TEST(ProfileWriteFile, RoundTripsThroughRead) {
    TempFolder folder;
    std::string path = folder / "s.ini";
    // Each value overwrites the same key. The empty value must read back as "", not as the
    // default. The value that starts with a quote but does not end with one keeps its quotes.
    const char* values[] = {"", "5", "/home/u/my pictures/", "0000FF", "a=b", "\"quoted\" inside"};
    for (const char* value : values) {
        ASSERT_TRUE(WritePrivateProfileStringA("Slidora", "Key", value, path.c_str()));
        // The read uses lowercase names, so the round trip also checks matching without case.
        EXPECT_EQ(Get(path, "slidora", "key"), value);
    }
}

}  // namespace
