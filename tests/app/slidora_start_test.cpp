// Starts the built program, copied into a fresh folder of its own, the way the system would, and
// checks that the starts that open no window end at once, that no start touches the settings, and
// that a quit signal ends a long-option start with zero however early it comes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/program_copy.h"
#include "support/temp_folder.h"

namespace {

constexpr auto kAtOnce = std::chrono::seconds(10);

// The program's exit code, or nothing when it did not end within kAtOnce (it is killed then).
std::optional<int> RunProgram(const std::string& program, const std::vector<std::string>& args) {
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    ChildProcess child;
    // No display: a start that opens no window must not need one.
    if (!child.Start(argv, EnvironmentWith({}, {"DISPLAY", "WAYLAND_DISPLAY"}))) {
        ADD_FAILURE() << "cannot start " << program;
        return std::nullopt;
    }
    return child.WaitExit(std::chrono::duration_cast<std::chrono::milliseconds>(kAtOnce));
}

// The program's exit code and what it wrote on standard error, which goes to a file meanwhile.
struct Ended {
    std::optional<int> code;
    std::string told;
};
Ended RunProgramTelling(const std::string& program, const std::vector<std::string>& args,
                        const std::string& errorFile) {
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int file = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (saved < 0 || file < 0 || dup2(file, STDERR_FILENO) < 0) {
        ADD_FAILURE() << "cannot send standard error to " << errorFile;
        return {};
    }
    close(file);
    Ended ended;
    ended.code = RunProgram(program, args);
    dup2(saved, STDERR_FILENO);
    close(saved);
    ended.told = ReadFile(errorFile).value_or("");
    return ended;
}

class SlidoraStart : public testing::Test {
protected:
    void SetUp() override { CopyBuiltProgram(program()); }
    std::string program() const { return folder / "slidora"; }
    std::string settings() const { return folder / "slidora.ini"; }
    TempFolder folder;
};

using Arguments = std::vector<std::string>;

// Switches that open nothing: an unknown letter, a bare prefix, a second prefix, an empty text.
const Arguments kNoWindowStarts[] = {{"/x"}, {"-"}, {"//s"}, {""}, {"", "/s"}};

TEST_F(SlidoraStart, NoWindowSwitchesEndAtOnceWithZero) {
    for (const Arguments& args : kNoWindowStarts) {
        EXPECT_EQ(RunProgram(program(), args), 0) << "'" << args[0] << "'";
        EXPECT_EQ(folder.Names(), (std::set<std::string>{"slidora", "slidora-dialogs.so"}))
            << "'" << args[0] << "'";
    }
}

// An unknown switch (-h among them) still ends at once with zero, saying in one line which
// switches there are.
TEST_F(SlidoraStart, AnUnknownSwitchPrintsTheUsageLine) {
    TempFolder elsewhere;
    const std::string errors = elsewhere / "errors";
    std::vector<Arguments> starts(std::begin(kNoWindowStarts), std::end(kNoWindowStarts));
    starts.push_back({"-h"});
    for (const Arguments& args : starts) {
        SCOPED_TRACE("'" + args[0] + "'");
        const Ended ended = RunProgramTelling(program(), args, errors);
        EXPECT_EQ(ended.code, 0);
        EXPECT_EQ(ended.told, "usage: slidora [/s | /p ID | /c] or slidora --help\n");
    }
}

// Preview without a parent window has nothing to draw into and ends at once as well; its exit
// code is not fixed.
const Arguments kNoParentPreviews[] = {{"/p"}, {"/p", "0"}, {"/p", "0x1234"}};

TEST_F(SlidoraStart, NoStartChangesTheSettingsFile) {
    const std::string text =
        "[Slidora]\r\nImagePath=/nowhere/\r\nWaitSec= 5 \r\nGif=1\r\n\r\n[Other]\r\nX=1";
    ASSERT_TRUE(WriteFile(settings(), text));
    ASSERT_EQ(chmod(settings().c_str(), 0644), 0);
    auto stamp = std::filesystem::last_write_time(settings()) - std::chrono::hours(1);
    std::filesystem::last_write_time(settings(), stamp);
    std::vector<Arguments> starts(std::begin(kNoWindowStarts), std::end(kNoWindowStarts));
    starts.insert(starts.end(), std::begin(kNoParentPreviews), std::end(kNoParentPreviews));
    for (const Arguments& args : starts) {
        std::optional<int> code = RunProgram(program(), args);
        EXPECT_TRUE(code.has_value()) << "'" << args[0] << "' did not end";
        EXPECT_EQ(ReadFile(settings()), text) << "'" << args[0] << "'";
        EXPECT_EQ(std::filesystem::last_write_time(settings()), stamp) << "'" << args[0] << "'";
        EXPECT_EQ(folder.Names(),
                  (std::set<std::string>{"slidora", "slidora-dialogs.so", "slidora.ini"}));
    }
}

// A folder on the command line that cannot be listed is a bad value: one line, exit code 1,
// before any window (there is no display here). --version and --help still win over it.
TEST_F(SlidoraStart, AFolderOptionThatCannotBeListedIsABadValue) {
    ASSERT_TRUE(WriteFile(folder / "file", "x"));
    const std::string errors = folder / "errors";
    const std::string missing = folder / "missing";
    for (const std::string& bad : {missing, folder / "file"}) {
        for (const char* mode : {"--root", "--full-screen"}) {
            SCOPED_TRACE(bad + " " + mode);
            const Ended ended = RunProgramTelling(program(), {mode, "--folder", bad}, errors);
            EXPECT_EQ(ended.code, 1);
            EXPECT_TRUE(ended.told.starts_with("slidora: bad value '" + bad + "/' for --folder: "))
                << ended.told;
            EXPECT_EQ(std::count(ended.told.begin(), ended.told.end(), '\n'), 1) << ended.told;
        }
    }
    for (const char* last : {"--version", "--help"}) {
        SCOPED_TRACE(last);
        const Ended ended =
            RunProgramTelling(program(), {"--root", "--folder", missing, last}, errors);
        EXPECT_EQ(ended.code, 0);
        EXPECT_EQ(ended.told, "");
    }
}

// A daemon may end the hack with a signal at any moment of its start: SIGTERM, SIGINT and SIGHUP
// end a long-option start with zero even while it reads the settings file or looks at the folder
// of --folder. The preloaded hold_at_path library stops the start at the first opening of such a
// path and says so on a pipe; the signal comes then.
TEST_F(SlidoraStart, QuitSignalsEndALongOptionStartWithZeroFromItsBeginning) {
    const std::string pictures = folder / "pictures";
    ASSERT_TRUE(std::filesystem::create_directory(pictures));
    // The sanitizers' own runtime is in the program; a dynamic one must not insist on coming
    // before the preloaded library.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    const std::string asanOptions = std::string(sanitizer ? sanitizer : "") +
                                    (sanitizer && *sanitizer ? ":" : "") +
                                    "verify_asan_link_order=0";
    for (const std::string& held : {settings(), pictures}) {
        for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
            SCOPED_TRACE(held + " " + strsignal(signal));
            int told[2];
            ASSERT_EQ(pipe(told), 0);
            ChildProcess child;
            const bool started = child.Start(
                {program(), "--root", "--folder", pictures},
                EnvironmentWith(
                    {"LD_PRELOAD=" HOLD_AT_PATH, "SLIDORA_HOLD_PATH=" + held,
                     "SLIDORA_HOLD_FD=" + std::to_string(told[1]), "ASAN_OPTIONS=" + asanOptions},
                    {"DISPLAY", "WAYLAND_DISPLAY"}));
            close(told[1]);
            const std::optional<std::string> line =
                started ? ReadLine(told[0], std::chrono::seconds(20)) : std::nullopt;
            close(told[0]);
            ASSERT_TRUE(started);
            ASSERT_EQ(line, "") << "the start never reached " << held;
            child.Signal(signal);
            EXPECT_EQ(child.WaitExit(kAtOnce), 0);
        }
    }
}

}  // namespace
