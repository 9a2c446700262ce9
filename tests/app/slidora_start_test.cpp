// Starts the built program, copied into a fresh folder of its own, the way the system would, and
// checks that the starts that open no window end at once and that no start touches the settings.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_folder.h"

extern char** environ;

namespace {

constexpr auto kAtOnce = std::chrono::seconds(10);

// The program's exit code, or nothing when it did not end within kAtOnce (it is killed then).
std::optional<int> RunProgram(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // No display: a start that opens no window must not need one.
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) {
        std::string_view entry(*e);
        if (!entry.starts_with("DISPLAY=") && !entry.starts_with("WAYLAND_DISPLAY=")) {
            env.push_back(*e);
        }
    }
    env.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), env.data()) != 0) {
        ADD_FAILURE() << "cannot start " << program;
        return std::nullopt;
    }
    auto deadline = std::chrono::steady_clock::now() + kAtOnce;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

class SlidoraStart : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy_file(std::string(SLIDORA_BINARY_DIR) + "/slidora", program());
    }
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
        EXPECT_EQ(folder.Names(), std::set<std::string>{"slidora"}) << "'" << args[0] << "'";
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
        EXPECT_EQ(folder.Names(), (std::set<std::string>{"slidora", "slidora.ini"}));
    }
}

}  // namespace
