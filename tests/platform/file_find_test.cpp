/*
 * Tests the directory search calls FindFirstFile, FindNextFile and FindClose against a temporary
 * folder of odd names. The Search helper drives a whole search: the first call opens a handle and
 * gives the first entry, the next call is repeated until it reports no more, and the handle is
 * closed. Fixture tests share one folder, filled in SetUp, so every expected set below is measured
 * against those eight files, the subfolder and the "." and ".." entries. Separate tests cover
 * pattern matching, entry order, attributes for folders, links and special files, and calls that
 * find nothing or get an invalid handle.
 */
#include "platform/base/file_find.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/special_files.h"
#include "support/temp_folder.h"

namespace {

// Every entry a search returns, with its attributes.
std::map<std::string, DWORD> Search(const std::string& pattern) {
    std::map<std::string, DWORD> found;
    WIN32_FIND_DATAA entry;
    // An invalid handle means the search found nothing or could not run, so the map comes back
    // empty and FindClose is skipped; FindClose returns FALSE for that handle.
    HANDLE search = FindFirstFile(pattern.c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return found;
    do {
        // emplace gives false for a name already in the map, so an entry the search returns twice
        // fails the test instead of being quietly merged.
        EXPECT_TRUE(found.emplace(entry.cFileName.str(), entry.dwFileAttributes).second)
            << "returned twice: " << entry.cFileName.str();
    } while (FindNextFile(search, &entry));
    EXPECT_TRUE(FindClose(search));
    return found;
}

// Drops the attributes for cases that compare names only; the duplicate check has already run
// inside Search.
std::set<std::string> Names(const std::map<std::string, DWORD>& found) {
    std::set<std::string> names;
    for (const auto& [name, attributes] : found)
        names.insert(name);
    return names;
}

class FileFind : public testing::Test {
protected:
    void SetUp() override {
        // The names cover no dot, several dots, a leading dot, a multi-byte UTF-8 character and a
        // byte that is not UTF-8, so each wildcard rule below meets at least one name it must
        // match and one it must not.
        for (const char* name : {"abc", "abc.txt", "a.b.c", "xyz.jpg", ".hidden", "pics1.jpg",
                                 "x\xC3\xA9y", "bad\xFF.png"}) {
            ASSERT_TRUE(WriteFile(folder / name, ""));
        }
        ASSERT_TRUE(std::filesystem::create_directory(folder / "sub.d"));
    }
    TempFolder folder;
};

struct PatternCase {
    const char* pattern;
    std::set<std::string> expected;
};

TEST_F(FileFind, MatchesWindowsWildcards) {
    const std::set<std::string> all = {".",          "..",          "abc",     "abc.txt",
                                       "a.b.c",      "xyz.jpg",     ".hidden", "pics1.jpg",
                                       "x\xC3\xA9y", "bad\xFF.png", "sub.d"};
    // These cases also pin down several less obvious rules. "*.*" matches names without a dot,
    // such as "abc". "abc.*" matches the bare "abc". "*.c" matches only "a.b.c", not "abc". "."
    // and ".." come back for "*" and "*.*" like any other entry.
    const PatternCase cases[] = {
        {"*.*", all},
        {"*", all},
        {"a*", {"abc", "abc.txt", "a.b.c"}},
        {"abc.*", {"abc", "abc.txt"}},
        {"*.txt", {"abc.txt"}},
        {"*.jpg", {"xyz.jpg", "pics1.jpg"}},
        {"a?c", {"abc"}},
        {"a?c.*", {"abc", "abc.txt"}},
        {"x?y", {"x\xC3\xA9y"}},  // '?' stands for one whole character
        {"bad?.png", {"bad\xFF.png"}},
        {"pics*.*", {"pics1.jpg"}},
        {"*.c", {"a.b.c"}},
        {"ABC", {}},  // names keep their case
        {"abc", {"abc"}},
        {"*b*", {"abc", "abc.txt", "a.b.c", "bad\xFF.png", "sub.d"}},
    };
    for (const PatternCase& c : cases) {
        EXPECT_EQ(Names(Search(folder / c.pattern)), c.expected) << c.pattern;
    }
}

// Upper-cased characters compared code point by code point: '_' after 'Z', digits before
// letters, and beyond ASCII the Unicode upper case (psi before OMEGA, though its bytes are
// greater); names that differ only in case by their bytes.
TEST(FileFindOrder, NamesComeInAscendingOrderOfTheirUpperCase) {
    const std::vector<std::string> ascending = {
        ".",
        "..",
        "10.jpg",
        "9.jpg",
        "A.jpg",
        "a.jpg",
        "a2.jpg",
        "b.jpg",
        "bad\xFF\xFE.jpg",  // bytes that are not UTF-8 stand for themselves
        "Z.jpg",
        "_x.jpg",
        "\xC3\xA9.jpg",  // e acute
        "\xCF\x88.jpg",  // psi
        "\xCE\xA9.jpg",  // OMEGA
    };
    TempFolder folder;
    // Made in an order of their own, so that the folder's order is not already the answer.
    for (std::size_t i = ascending.size(); i-- > 2;)
        ASSERT_TRUE(WriteFile(folder / ascending[(i * 5) % (ascending.size() - 2) + 2], ""));
    std::vector<std::string> found;
    WIN32_FIND_DATAA entry;
    // The pattern is "*.*" rather than a narrower one, so "." and ".." take part in the order
    // check too.
    HANDLE search = FindFirstFile((folder / "*.*").c_str(), &entry);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    do {
        found.push_back(entry.cFileName.str());
    } while (FindNextFile(search, &entry));
    EXPECT_TRUE(FindClose(search));
    // The order is by character, not by number, so "10.jpg" comes before "9.jpg". "A.jpg" and
    // "a.jpg" share an upper case and are then ordered by their bytes.
    EXPECT_EQ(found, ascending);
}

TEST_F(FileFind, MarksFolders) {
    auto found = Search(folder / "*.*");
    // operator[] inserts 0 for a name the search missed, so a missing entry shows up as a failed
    // comparison, not a crash.
    EXPECT_EQ(found["."], FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(found[".."], FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(found["sub.d"], FILE_ATTRIBUTE_DIRECTORY);
    // A regular file reports exactly FILE_ATTRIBUTE_NORMAL, with no other bit set.
    EXPECT_EQ(found["abc.txt"], FILE_ATTRIBUTE_NORMAL);
}

TEST_F(FileFind, LinksCountAsWhatTheyPointTo) {
    // The link targets are relative, so they resolve inside the temporary folder.
    ASSERT_EQ(symlink("abc.txt", (folder / "to_file").c_str()), 0);
    ASSERT_EQ(symlink("sub.d", (folder / "to_folder").c_str()), 0);
    auto found = Search(folder / "*");
    // Counted first, because the operator[] below would otherwise insert a zero entry and hide a
    // missing link.
    ASSERT_EQ(found.count("to_file"), 1u);
    EXPECT_EQ(found["to_file"], FILE_ATTRIBUTE_NORMAL);
    ASSERT_EQ(found.count("to_folder"), 1u);
    EXPECT_EQ(found["to_folder"], FILE_ATTRIBUTE_DIRECTORY);
}

// Entries that a reader could wait on for ever, or that lead nowhere, are told apart from
// regular files.
TEST_F(FileFind, MarksWhatIsNeitherAFolderNorARegularFile) {
    for (const SpecialFileKind& special : kSpecialFiles) {
        SCOPED_TRACE(special.name);
        ASSERT_TRUE(MakeSpecialFile(special.kind, folder / "special"));
        auto found = Search(folder / "special");
        ASSERT_EQ(found.count("special"), 1u);
        EXPECT_EQ(found["special"], FILE_ATTRIBUTE_DEVICE);
        // Removed so that the next kind can be made under the same name.
        std::filesystem::remove(folder / "special");
    }
}

TEST_F(FileFind, LongNamesAreWhole) {
    // 255 bytes is the usual longest single name on Linux file systems, so this checks that
    // cFileName holds it without cutting it.
    std::string name(255, 'n');
    ASSERT_TRUE(WriteFile(folder / name, ""));
    EXPECT_EQ(Names(Search(folder / "nn*")), std::set<std::string>{name});
}

TEST_F(FileFind, NothingToFind) {
    WIN32_FIND_DATAA entry;
    // The calls in turn search a pattern that matches nothing, a folder that does not exist, a
    // regular file used as a folder, a path with an empty final part, and no pattern at all.
    EXPECT_EQ(FindFirstFile((folder / "*.none").c_str(), &entry), INVALID_HANDLE_VALUE);
    EXPECT_EQ(FindFirstFile((folder / "missing/*.*").c_str(), &entry), INVALID_HANDLE_VALUE);
    EXPECT_EQ(FindFirstFile((folder / "abc/*.*").c_str(), &entry), INVALID_HANDLE_VALUE);
    EXPECT_EQ(FindFirstFile((folder / "").c_str(), &entry), INVALID_HANDLE_VALUE);
    EXPECT_EQ(FindFirstFile(nullptr, &entry), INVALID_HANDLE_VALUE);
    // FindClose and FindNextFile report failure on the invalid handle instead of acting on it.
    EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
    EXPECT_FALSE(FindNextFile(INVALID_HANDLE_VALUE, &entry));
}

TEST_F(FileFind, PatternWithoutFolderSearchesCurrentFolder) {
    std::string old = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    auto found = Names(Search("*.jpg"));
    // The current folder belongs to the whole process, so it is put back before any check can end
    // the test.
    std::filesystem::current_path(old);
    EXPECT_EQ(found, (std::set<std::string>{"xyz.jpg", "pics1.jpg"}));
}

TEST(FileFindRoot, RootFolderPattern) {
    auto found = Search("/*");
    // This relies on the machine having a /tmp folder at its root.
    EXPECT_TRUE(found.count("tmp") && found["tmp"] == FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace
