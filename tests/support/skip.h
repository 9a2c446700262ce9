// Skips a test whose tool, server or files are missing. On a user's machine the test is skipped
// with its reason; under CI (CI set and not "false" or "0") it fails instead, so a forgotten
// install step shows at once. Use it as GTEST_SKIP: SLIDORA_SKIP() << "no Xvfb";
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace slidora_test {

inline bool UnderCi() {
    const char* ci = std::getenv("CI");
    if (ci == nullptr)
        return false;
    const std::string_view value(ci);
    return !value.empty() && value != "false" && value != "0";
}

}  // namespace slidora_test

#define SLIDORA_SKIP()                                                                            \
    return GTEST_MESSAGE_AT_(__FILE__, __LINE__,                                                  \
                             ::slidora_test::UnderCi() ? "Missing under CI" : "Skipped",          \
                             ::slidora_test::UnderCi() ? ::testing::TestPartResult::kFatalFailure \
                                                       : ::testing::TestPartResult::kSkip)
