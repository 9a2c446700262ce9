#include "platform/base/silenced_stderr.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/captured_stderr.h"

namespace {

void Say(const char* text) {
    ASSERT_GT(write(STDERR_FILENO, text, std::char_traits<char>::length(text)), 0);
}

// Holders overlap, also on several threads: nothing written while any of them lives reaches
// standard error, and once the last has gone it writes where it did before.
TEST(SilencedStandardError, HoldersOverlapAndTheLastPutsItBack) {
    CapturedStderr err;
    Say("before ");
    {
        std::optional<SilencedStandardError> first;
        first.emplace();
        Say("lost 1 ");
        std::vector<std::thread> threads;
        for (int i = 0; i < 4; ++i) {
            threads.emplace_back([] {
                for (int round = 0; round < 50; ++round) {
                    const SilencedStandardError quiet;
                    Say("lost 2 ");
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        const SilencedStandardError inner;
        first.reset();
        Say("lost 3 ");
    }
    Say("after");
    EXPECT_EQ(err.Take(), "before after");
}

}  // namespace
