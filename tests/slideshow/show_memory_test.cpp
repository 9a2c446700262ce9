#include "slideshow/show_memory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/captured_stderr.h"
#include "support/temp_folder.h"
#include "support/without_root.h"

namespace {

using Names = std::vector<std::string>;

constexpr char kKey[] = "0123456789abcdef";

Names Numbered(int count, const std::string& prefix = "p") {
    Names names;
    for (int i = 0; i < count; ++i)
        names.push_back(prefix + std::to_string(i) + ".jpg");
    return names;
}

// One run of the show: a memory of its own on the state, the folder's list, `count` pictures.
Names ShowRun(const std::string& state, const Names& listed, int count) {
    ShowMemory memory(state, kKey);
    memory.Reconcile(listed);
    Names taken;
    for (int i = 0; i < count; ++i) {
        const auto name = memory.Take();
        if (!name)
            break;
        taken.push_back(*name);
    }
    return taken;
}

std::set<std::string> AsSet(const Names& names) {
    return {names.begin(), names.end()};
}

int Lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

class ShowMemoryTest : public testing::Test {
protected:
    std::string State() const { return folder.Path() + "/state/"; }
    std::string File(const char* suffix) const { return State() + kKey + suffix; }
    TempFolder folder;
};

// Runs of a few pictures each go through the whole deck before any picture comes again, and the
// next round does not begin with the pictures the last one ended with.
TEST_F(ShowMemoryTest, EveryPictureOnceAcrossRunsBeforeAnyAgain) {
    const Names listed = Numbered(10);
    Names taken;
    for (int run = 0; run < 4; ++run) {
        const Names more = ShowRun(State(), listed, 3);
        ASSERT_EQ(more.size(), 3u);
        taken.insert(taken.end(), more.begin(), more.end());
    }
    const Names round(taken.begin(), taken.begin() + 10);
    EXPECT_EQ(AsSet(round), AsSet(listed));
    const std::set<std::string> endOfRound(taken.begin() + 5, taken.begin() + 10);
    EXPECT_FALSE(endOfRound.contains(taken[10])) << taken[10];
    EXPECT_FALSE(endOfRound.contains(taken[11])) << taken[11];
}

TEST_F(ShowMemoryTest, AddedPicturesJoinTheRestAndRemovedOnesAreDropped) {
    const Names before = Numbered(6);
    const Names shown = ShowRun(State(), before, 2);
    ASSERT_EQ(shown.size(), 2u);
    // One picture not shown yet goes, one shown goes, three come.
    Names after;
    const std::string unshownGone = *std::ranges::find_if(
        before, [&](const std::string& n) { return std::ranges::find(shown, n) == shown.end(); });
    for (const std::string& name : before) {
        if (name != unshownGone && name != shown[0])
            after.push_back(name);
    }
    const Names added = Numbered(3, "new");
    after.insert(after.end(), added.begin(), added.end());

    const Names rest = ShowRun(State(), after, 6);
    std::set<std::string> expected = AsSet(after);
    for (const std::string& name : shown)
        expected.erase(name);
    EXPECT_EQ(rest.size(), expected.size());
    EXPECT_EQ(AsSet(rest), expected);
    // Then a new round of what is there now.
    const Names next = ShowRun(State(), after, 1);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_TRUE(AsSet(after).contains(next[0]));
}

// A picture taken but not shown (read ahead when the show ended) comes in the next run, whether
// it was the last one taken or another show took more since.
TEST_F(ShowMemoryTest, APictureGivenBackComesAgainInThisRound) {
    const Names listed = Numbered(4);
    for (const int givenBack : {0, 1}) {
        SCOPED_TRACE(givenBack);
        std::filesystem::remove_all(State());
        ShowMemory memory(State(), kKey);
        memory.Reconcile(listed);
        const Names first = {*memory.Take(), *memory.Take()};
        memory.GiveBack(first[static_cast<std::size_t>(givenBack)]);
        Names taken = ShowRun(State(), listed, 3);
        taken.push_back(first[static_cast<std::size_t>(1 - givenBack)]);
        EXPECT_EQ(AsSet(taken), AsSet(listed));
    }
}

TEST_F(ShowMemoryTest, NoPictureBeforeTheDeckIsDealt) {
    ShowMemory memory(State(), kKey);
    EXPECT_FALSE(memory.Take());
    memory.Reconcile({});
    EXPECT_FALSE(memory.Take());
}

// Shows running at once take from one deck: no picture twice, and the files stay whole.
TEST_F(ShowMemoryTest, ShowsAtOnceNeverTakeTheSamePicture) {
    const Names listed = Numbered(60);
    constexpr int kShows = 3;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::vector<pid_t> shows;
    for (int show = 0; show < kShows; ++show) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            std::string out;
            for (const std::string& name : ShowRun(State(), listed, 20))
                out += name + "\n";
            const bool written =
                write(fds[1], out.data(), out.size()) == static_cast<ssize_t>(out.size());
            _exit(written ? 0 : 1);
        }
        shows.push_back(child);
    }
    close(fds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    for (const pid_t child : shows) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    Names taken;
    for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        taken.push_back(text.substr(at, end - at));
    EXPECT_EQ(taken.size(), listed.size());
    EXPECT_EQ(AsSet(taken), AsSet(listed));

    CapturedStderr errors;
    EXPECT_EQ(ShowRun(State(), listed, 1).size(), 1u);
    EXPECT_EQ(errors.Take(), "");
    EXPECT_FALSE(std::filesystem::exists(File(".deck.damaged")));
    EXPECT_FALSE(std::filesystem::exists(File(".place.damaged")));
}

// A file that is not ours, or is cut short, is set aside with one line, and the show goes on.
TEST_F(ShowMemoryTest, ADamagedStateIsSetAsideWithOneLine) {
    const Names listed = Numbered(5);
    struct Case {
        const char* what;
        const char* suffix;
        std::string contents;
    };
    const Case cases[] = {
        {"foreign place", ".place", "[Slidora]\nResume=1\n"},
        {"place cut short", ".place", std::string("slidora place 1\n7\n2\np1.jpg\0", 27)},
        {"place cursor not a number", ".place", std::string("slidora place 1\n7\nx\n\0\0", 22)},
        {"foreign deck", ".deck", "\x89PNG\r\n\x1a\n"},
        {"deck counts more than it holds", ".deck",
         std::string("slidora deck 1\n5\n900000000\np1.jpg\0", 34)},
        {"deck with an empty name", ".deck", std::string("slidora deck 1\n5\n2\np1.jpg\0\0", 27)},
        {"deck generation 0", ".deck", std::string("slidora deck 1\n0\n1\np1.jpg\0", 26)},
        {"deck leading out of the folder", ".deck",
         std::string("slidora deck 1\n5\n1\na/../../p1.jpg\0", 34)},
        {"place naming an absolute path", ".place",
         std::string("slidora place 1\n7\n0\n/etc/p1.jpg\0\0", 33)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(State());
        ASSERT_EQ(ShowRun(State(), listed, 1).size(), 1u);
        ASSERT_TRUE(WriteFile(File(c.suffix), c.contents));
        CapturedStderr errors;
        const Names taken = ShowRun(State(), listed, 5);
        const std::string said = errors.Take();
        EXPECT_EQ(taken.size(), 5u);
        EXPECT_EQ(Lines(said), 1) << said;
        EXPECT_TRUE(said.starts_with("slidora: ")) << said;
        EXPECT_NE(said.find(".damaged"), std::string::npos) << said;
        EXPECT_EQ(ReadFile(File((std::string(c.suffix) + ".damaged").c_str())), c.contents);
    }
}

// A folder where nothing can be written: no picture from the memory, one line, no error loop.
TEST_F(ShowMemoryTest, AnUnwritableStateFolderLosesTheMemoryWithOneLine) {
    ASSERT_TRUE(std::filesystem::create_directories(State()));
    ASSERT_EQ(chmod(State().c_str(), 0500), 0);
    EXPECT_TRUE(HoldsWithoutRoot({folder.Path(), State()}, [&] {
        CapturedStderr errors;
        ShowMemory memory(State(), kKey);
        memory.Reconcile(Numbered(3));
        bool none = true;
        for (int i = 0; i < 5; ++i) {
            none = none && !memory.Take();
            memory.Record("p0.jpg", "p1.jpg");
        }
        const std::string said = errors.Take();
        return none && memory.Lost() && Lines(said) == 1 && said.starts_with("slidora: ");
    }));
}

TEST(ResumePosition, FindsThePictureAfterTheLastOneByName) {
    CStringList list;
    for (const char* name : {"a.jpg", "c.jpg", "d.jpg", "f.jpg"})
        list.AddTail(name);
    struct Case {
        RememberedPlace place;
        int expected;
    };
    const Case cases[] = {
        {{"a.jpg", "b.jpg"}, 1},  // b.jpg removed since: the last one still leads
        {{"c.jpg", "d.jpg"}, 2},
        {{"f.jpg", "a.jpg"}, 0},  // after the last picture, the first
        {{"b.jpg", "d.jpg"}, 2},  // the last one removed: the one that was to follow
        {{"b.jpg", "x.jpg"}, 1},  // both removed: the first after it by name
        {{"e.jpg", ""}, 3},
        {{"z.jpg", ""}, 0},
        {{"", ""}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place.last + " / " + c.place.next);
        EXPECT_EQ(ResumePosition(list, c.place), c.expected);
    }
    EXPECT_EQ(ResumePosition(CStringList(), {"a.jpg", "c.jpg"}), 0);
}

TEST_F(ShowMemoryTest, TheFolderOrderPlaceOutlivesTheRun) {
    {
        ShowMemory memory(State(), kKey);
        EXPECT_EQ(memory.Place().last, "");
        memory.Record("a/x.jpg", "a/y.jpg");
        memory.Record("a/y.jpg", "b/z.jpg");
    }
    ShowMemory memory(State(), kKey);
    EXPECT_EQ(memory.Place().last, "a/y.jpg");
    EXPECT_EQ(memory.Place().next, "b/z.jpg");
}

// The tree's list stands in for the next run; a listing that ends with the same list leaves the
// file as it is (the same file, not a copy), a changed one replaces it, a damaged one is set aside.
TEST_F(ShowMemoryTest, TheTreesListOutlivesTheRunAndIsRewrittenOnlyWhenChanged) {
    const auto fileId = [&] {
        struct stat status {};
        return stat(File(".list").c_str(), &status) == 0 ? status.st_ino : 0;
    };
    EXPECT_TRUE(ShowMemory(State(), kKey).RecallList().empty());
    const Names listed = {"a/x.jpg", "a/y.jpg", "b/z.jpg"};
    ShowMemory(State(), kKey).KeepList(listed);
    const auto written = fileId();
    ASSERT_NE(written, 0u);
    {
        ShowMemory memory(State(), kKey);
        EXPECT_EQ(memory.RecallList(), listed);
        memory.KeepList(listed);
        EXPECT_EQ(fileId(), written);
    }
    const Names changed = {"a/x.jpg", "b/z.jpg", "c/w.jpg"};
    ShowMemory(State(), kKey).KeepList(changed);
    EXPECT_NE(fileId(), written);
    EXPECT_EQ(ShowMemory(State(), kKey).RecallList(), changed);

    const std::string damaged("slidora list 1\n3\n2\na/x.jpg\0", 27);  // one name of two
    ASSERT_TRUE(WriteFile(File(".list"), damaged));
    CapturedStderr errors;
    EXPECT_TRUE(ShowMemory(State(), kKey).RecallList().empty());
    const std::string said = errors.Take();
    EXPECT_EQ(Lines(said), 1) << said;
    EXPECT_EQ(ReadFile(File(".list.damaged")), damaged);
}

// Each list has a state of its own, under a name made only of hex digits.
TEST(ShowMemoryKey, DiffersByWhatMakesTheListAndIsASafeName) {
    const std::string keys[] = {
        ShowMemoryKey("/p/", false, {}, false),
        ShowMemoryKey("/q/", false, {}, false),
        ShowMemoryKey("/p/", true, {}, false),
        ShowMemoryKey("/p/", false, {.gif = true}, false),
        ShowMemoryKey("/p/", false, {.heif = true}, false),
        ShowMemoryKey("/p/", false, {}, true),
        ShowMemoryKey("../../etc/passwd\n", false, {}, false),
    };
    EXPECT_EQ(std::set<std::string>(std::begin(keys), std::end(keys)).size(), std::size(keys));
    for (const std::string& key : keys)
        EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos) << key;
    EXPECT_EQ(keys[0], ShowMemoryKey("/p/", false, {}, false));
}

}  // namespace
