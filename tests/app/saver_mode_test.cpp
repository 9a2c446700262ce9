/*
 * Checks, by tables of arguments, how IsSwitch matches one switch letter and how DecideSaverMode
 * picks a mode from the command line. Each row gives the arguments and the expected answer, and a
 * failure message prints the arguments involved. A switch is at most one '/' or '-', then the
 * letter in either case, then anything. Only argument 1 decides the mode, and an empty command
 * line means configure.
 */
#include "app/saver_mode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct SwitchCase {
    const char* argument;
    const char* letter;
    BOOL expected;
};

// Text after the letter is ignored, so "/c:1234" and "/screensaver" match. A leading space, a
// backslash or a doubled prefix fails, and so does a null argument.
TEST(IsSwitch, OneOptionalPrefixThenOneLetterWithoutCase) {
    const SwitchCase cases[] = {
        {"c", "c", TRUE},
        {"/c", "c", TRUE},
        {"-c", "c", TRUE},
        {"/C", "c", TRUE},
        {"-C", "c", TRUE},
        {"/c:1234", "c", TRUE},
        {"/screensaver", "s", TRUE},
        {"//s", "s", FALSE},
        {"--s", "s", FALSE},
        {"-/s", "s", FALSE},
        {"/", "s", FALSE},
        {"-", "s", FALSE},
        {"", "s", FALSE},
        {" s", "s", FALSE},
        {"/x", "s", FALSE},
        {"p", "s", FALSE},
        {"s", "S", TRUE},
        {"\\s", "s", FALSE},
        {nullptr, "s", FALSE},
    };
    for (const SwitchCase& c : cases) {
        EXPECT_EQ(IsSwitch(c.argument, c.letter), c.expected)
            << (c.argument ? c.argument : "null") << " against " << c.letter;
    }
}

struct ModeCase {
    std::vector<const char*> arguments;  // after argument 0
    SaverMode expected;
};

TEST(DecideSaverMode, FromTheFirstArgument) {
    const ModeCase cases[] = {
        {{}, SAVER_MODE_CONFIGURE},
        {{"/c"}, SAVER_MODE_CONFIGURE},
        {{"/c:1234"}, SAVER_MODE_CONFIGURE},
        {{"-C"}, SAVER_MODE_CONFIGURE},
        {{"c"}, SAVER_MODE_CONFIGURE},
        {{"/p", "1234"}, SAVER_MODE_PREVIEW},
        {{"/P"}, SAVER_MODE_PREVIEW},
        {{"/preview", "x"}, SAVER_MODE_PREVIEW},
        {{"/S"}, SAVER_MODE_RUN},
        {{"-s"}, SAVER_MODE_RUN},
        {{"s"}, SAVER_MODE_RUN},
        {{"/screensaver"}, SAVER_MODE_RUN},
        {{"/s", "/c"}, SAVER_MODE_RUN},  // only argument 1 counts
        {{"/x"}, SAVER_MODE_UNKNOWN},
        {{"-"}, SAVER_MODE_UNKNOWN},
        {{"//s"}, SAVER_MODE_UNKNOWN},
        {{""}, SAVER_MODE_UNKNOWN},
        {{"", "/s"}, SAVER_MODE_UNKNOWN},
    };
    for (const ModeCase& c : cases) {
        // The program name goes first so the table's arguments start at index 1, as
        // DecideSaverMode reads them.
        std::vector<const char*> argv = {"slidora"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        std::string shown;
        for (const char* a : c.arguments)
            shown += std::string("'") + a + "' ";
        EXPECT_EQ(DecideSaverMode(static_cast<int>(argv.size()), argv.data()), c.expected) << shown;
    }
}

// Configure is expected even with argc zero and a null argv.
TEST(DecideSaverMode, NoArgumentZeroIsConfigure) {
    EXPECT_EQ(DecideSaverMode(0, nullptr), SAVER_MODE_CONFIGURE);
}

}  // namespace
