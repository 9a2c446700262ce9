/*
 * Tests the long-option command line. It checks which first arguments count as long options, which
 * modes and window ids ParseLongOptions gives, and how its overrides change a SaverSettings
 * through ApplyOverrides. It also checks the exact error line for each bad value and the --help
 * text built from the settings table. Parse adds the program's name in front, so each case lists
 * only the arguments.
 */
#include "app/long_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/saver_mode.h"
#include "settings/setting_table.h"
#include "support/saver_settings_printer.h"

namespace {

// Index 0 holds the program's name as in a real argv, so argv[1] is the first option the parsers
// look at.
std::vector<const char*> CommandLine(const std::vector<const char*>& arguments) {
    std::vector<const char*> argv = {"slidora"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return argv;
}

LongOptions Parse(const std::vector<const char*>& arguments) {
    const std::vector<const char*> argv = CommandLine(arguments);
    return ParseLongOptions(static_cast<int>(argv.size()), argv.data());
}

// The switches keep deciding as they did: none of them is a long option, and every long option
// is a switch that ends the program, so no command line changes meaning.
TEST(StartsWithLongOption, OnlyDoubleDashAndTheDaemonsSingleDashForms) {
    // Only --, a double-dash option, -root and -window-id count. Near forms such as -r and -window
    // do not, nor does a long option that comes after a switch such as /s.
    const std::vector<std::pair<std::vector<const char*>, bool>> cases = {
        {{}, false},
        {{"/s"}, false},
        {{"-s"}, false},
        {{"s"}, false},
        {{"/p", "123"}, false},
        {{"/c:1234"}, false},
        {{"-"}, false},
        {{"/x"}, false},
        {{"/s", "--root"}, false},
        {{"-r"}, false},
        {{"-window"}, false},
        {{"--root"}, true},
        {{"-root"}, true},
        {{"-window-id", "5"}, true},
        {{"--window-id=5"}, true},
        {{"--full-screen"}, true},
        {{"--help"}, true},
        {{"--"}, true},
    };
    for (const auto& [arguments, expected] : cases) {
        const std::vector<const char*> argv = CommandLine(arguments);
        const int argc = static_cast<int>(argv.size());
        // Names the first argument in failure messages, or (none) for an empty command line.
        SCOPED_TRACE(argc > 1 ? argv[1] : "(none)");
        EXPECT_EQ(StartsWithLongOption(argc, argv.data()), expected);
        // For every line taken as long options, DecideSaverMode must find no mode, so the two
        // parsers never both claim the same command line.
        if (expected) {
            EXPECT_EQ(DecideSaverMode(argc, argv.data()), SAVER_MODE_UNKNOWN);
        }
    }
}

TEST(ParseLongOptions, ModesAndWindowIds) {
    struct Case {
        std::vector<const char*> arguments;
        LongOptionsMode mode;
        std::uint32_t windowId;
    };
    // Hexadecimal takes 0x and 0X, and 4294967295 is the largest uint32 id. --window-id wins over
    // --root in either order. --help and --version win, and --version even leaves a later unknown
    // option unreported, but a bad value before --help still gives an error.
    const Case cases[] = {
        {{"--root"}, LONG_MODE_ROOT, 0},
        {{"-root"}, LONG_MODE_ROOT, 0},
        {{"--full-screen"}, LONG_MODE_FULL_SCREEN, 0},
        {{"--window-id", "123"}, LONG_MODE_WINDOW_ID, 123},
        {{"--window-id=0x1a"}, LONG_MODE_WINDOW_ID, 26},
        {{"-window-id", "0X200002"}, LONG_MODE_WINDOW_ID, 0x200002},
        {{"--window-id", "4294967295"}, LONG_MODE_WINDOW_ID, 0xFFFFFFFFu},
        {{"--root", "--window-id", "7"}, LONG_MODE_WINDOW_ID, 7},
        {{"--window-id", "7", "--root"}, LONG_MODE_WINDOW_ID, 7},
        {{"--help"}, LONG_MODE_HELP, 0},
        {{"--root", "--version"}, LONG_MODE_VERSION, 0},
        {{"--version", "--bogus"}, LONG_MODE_VERSION, 0},
        {{"--wait", "x", "--help"}, LONG_MODE_ERROR, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const LongOptions parsed = Parse(c.arguments);
        // The parse error is printed with a failed check, to show why the expected mode was not
        // reached.
        EXPECT_EQ(parsed.mode, c.mode) << parsed.error;
        EXPECT_EQ(parsed.windowId, c.windowId);
    }
}

TEST(ParseLongOptions, SettingsOverrideTheFileForTheRun) {
    const LongOptions parsed =
        Parse({"--root", "--folder", "/home/u/Pictures", "--wait=30", "--placement", "random",
               "--order", "random", "--background", "#FF8000", "--gif", "--no-info"});
    ASSERT_EQ(parsed.mode, LONG_MODE_ROOT) << parsed.error;
    SaverSettings file;
    file.imagePath = "/elsewhere/";
    file.info = true;
    file.fit = true;
    // Members no option names keep the file's values: fit stays true here.
    const SaverSettings s = ApplyOverrides(file, parsed.overrides);
    SaverSettings expected = file;
    // The folder gains a trailing slash.
    expected.imagePath = "/home/u/Pictures/";
    expected.waitSec = 30;
    expected.dispMode = DISP_MODE_RANDOM;
    expected.dispTurn = DISP_TURN_RANDOM;
    // The web order RRGGBB becomes a COLORREF, whose file text reads BBGGRR.
    expected.bgColor = RGB(0xFF, 0x80, 0x00);
    expected.gif = true;
    expected.info = false;
    EXPECT_EQ(s, expected);
    // The file text for #FF8000 is 0080FF, blue first.
    EXPECT_STREQ(FormatSettingsColor(s.bgColor), "0080FF");
}

TEST(ParseLongOptions, EachValueAndWhatItSets) {
    // Every expected member is overwritten from the case, so the plain values in the rows (empty
    // path, wait 2, the rest 0 or off) are what default settings must give.
    const SaverSettings base;
    struct Expect {
        std::vector<const char*> arguments;
        const char* imagePath;
        int waitSec, dispMode, dispTurn;
        COLORREF bgColor;
        bool gif, info;
        // These two have defaults, so rows that do not test them can leave them out.
        int fade = 0;
        int monitors = MONITORS_PRIMARY;
    };
    // corner gives placement 2. --gif then --no-gif ends with gif off, and two --monitors keep the
    // last, because the later option wins.
    const Expect cases[] = {
        {{"--folder", "pics"}, "pics/", 2, 0, 0, 0, false, false},
        {{"--folder=/p/"}, "/p/", 2, 0, 0, 0, false, false},
        {{"--wait", "1"}, "", 1, 0, 0, 0, false, false},
        {{"--wait", "359"}, "", 359, 0, 0, 0, false, false},
        {{"--placement", "centre"}, "", 2, DISP_MODE_CENTER, 0, 0, false, false},
        {{"--placement", "center"}, "", 2, DISP_MODE_CENTER, 0, 0, false, false},
        {{"--placement", "corner"}, "", 2, 2, 0, 0, false, false},
        {{"--order", "list"}, "", 2, 0, DISP_TURN_ASCENDING, 0, false, false},
        {{"--background", "#0000ff"}, "", 2, 0, 0, RGB(0, 0, 255), false, false},
        {{"--gif", "--no-gif"}, "", 2, 0, 0, 0, false, false},
        {{"--info"}, "", 2, 0, 0, 0, false, true},
        {{"--fade", "0"}, "", 2, 0, 0, 0, false, false, 0},
        {{"--fade=500"}, "", 2, 0, 0, 0, false, false, 500},
        {{"--fade", "10000"}, "", 2, 0, 0, 0, false, false, 10000},
        {{"--monitors", "each"}, "", 2, 0, 0, 0, false, false, 0, MONITORS_EACH},
        {{"--monitors=same"}, "", 2, 0, 0, 0, false, false, 0, MONITORS_SAME},
        {{"--monitors", "same", "--monitors", "primary"},
         "",
         2,
         0,
         0,
         0,
         false,
         false,
         0,
         MONITORS_PRIMARY},
    };
    for (const Expect& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        // --full-screen goes first to supply a mode, so the only other thing parsed is the option
        // under test.
        std::vector<const char*> arguments = {"--full-screen"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const LongOptions parsed = Parse(arguments);
        ASSERT_EQ(parsed.mode, LONG_MODE_FULL_SCREEN) << parsed.error;
        SaverSettings expected = base;
        expected.imagePath = c.imagePath;
        expected.waitSec = c.waitSec;
        expected.dispMode = c.dispMode;
        expected.dispTurn = c.dispTurn;
        expected.bgColor = c.bgColor;
        expected.gif = c.gif;
        expected.info = c.info;
        expected.fade = c.fade;
        expected.monitors = c.monitors;
        // Comparing whole settings also catches an option that changes a member besides its own.
        EXPECT_EQ(ApplyOverrides(base, parsed.overrides), expected);
    }
}

TEST(ParseLongOptions, BadValuesGiveOneClearLine) {
    struct Case {
        std::vector<const char*> arguments;
        const char* error;
    };
    // --wait= with nothing after it is a bad value, not a missing one, and a 20-digit number gets
    // the same range message. --background needs exactly # and six hex digits. A bare -- is an
    // unknown option. A word without dashes, or a switch such as -s, is an unexpected argument.
    const Case cases[] = {
        {{"--wait", "0"}, "bad value '0' for --wait: whole seconds from 1 to 359"},
        {{"--wait", "360"}, "bad value '360' for --wait: whole seconds from 1 to 359"},
        {{"--wait", "5s"}, "bad value '5s' for --wait: whole seconds from 1 to 359"},
        {{"--wait", "-3"}, "bad value '-3' for --wait: whole seconds from 1 to 359"},
        {{"--wait", "99999999999999999999"},
         "bad value '99999999999999999999' for --wait: whole seconds from 1 to 359"},
        {{"--wait"}, "--wait needs a value"},
        {{"--wait="}, "bad value '' for --wait: whole seconds from 1 to 359"},
        {{"--fade", "10001"}, "bad value '10001' for --fade: whole milliseconds from 0 to 10000"},
        {{"--fade", "-1"}, "bad value '-1' for --fade: whole milliseconds from 0 to 10000"},
        {{"--fade", "0.5"}, "bad value '0.5' for --fade: whole milliseconds from 0 to 10000"},
        {{"--fade="}, "bad value '' for --fade: whole milliseconds from 0 to 10000"},
        {{"--fade"}, "--fade needs a value"},
        {{"--placement", "middle"}, "bad value 'middle' for --placement: centre, random or corner"},
        {{"--order", "ascending"}, "bad value 'ascending' for --order: list or random"},
        {{"--monitors", "1"}, "bad value '1' for --monitors: primary, each or same"},
        {{"--monitors", "Each"}, "bad value 'Each' for --monitors: primary, each or same"},
        {{"--monitors"}, "--monitors needs a value"},
        {{"--background", "0000FF"}, "bad value '0000FF' for --background: a colour '#RRGGBB'"},
        {{"--background", "#12345"}, "bad value '#12345' for --background: a colour '#RRGGBB'"},
        {{"--background", "#12345G"}, "bad value '#12345G' for --background: a colour '#RRGGBB'"},
        {{"--background", "#FF0000FF"},
         "bad value '#FF0000FF' for --background: a colour '#RRGGBB'"},
        {{"--folder", ""}, "bad value '' for --folder: a folder"},
        {{"--window-id", "0"},
         "bad value '0' for --window-id: a window id in decimal or 0x hexadecimal"},
        {{"--window-id", "12ab"},
         "bad value '12ab' for --window-id: a window id in decimal or 0x hexadecimal"},
        {{"--window-id", "0x100000000"},
         "bad value '0x100000000' for --window-id: a window id in decimal or 0x hexadecimal"},
        {{"--window-id", "0x"},
         "bad value '0x' for --window-id: a window id in decimal or 0x hexadecimal"},
        {{"--gif=1"}, "--gif takes no value"},
        {{"--root=yes"}, "--root takes no value"},
        {{"--colour", "red"}, "unknown option '--colour' (see --help)"},
        {{"--", "--root"}, "unknown option '--' (see --help)"},
        {{"pictures"}, "unexpected argument 'pictures'"},
        {{"-s"}, "unexpected argument '-s'"},
        {{"--folder", "x"},
         "nothing to show: give --root, --window-id ID or --full-screen (see "
         "--help)"},
        {{"--full-screen", "--root"},
         "--full-screen opens a window of its own: it goes with neither --root nor --window-id"},
        {{"--full-screen", "--window-id", "5"},
         "--full-screen opens a window of its own: it goes with neither --root nor --window-id"},
        {{"--window-id=5", "--full-screen"},
         "--full-screen opens a window of its own: it goes with neither --root nor --window-id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        std::vector<const char*> arguments = c.arguments;
        // A mode first, so that only the value under test can be wrong.
        if (std::string(c.error).find("nothing to show") == std::string::npos &&
            std::string(c.error).find("--full-screen opens") == std::string::npos)
            arguments.insert(arguments.begin(), "--root");
        const LongOptions parsed = Parse(arguments);
        EXPECT_EQ(parsed.mode, LONG_MODE_ERROR);
        EXPECT_EQ(parsed.error, c.error);
    }
}

// Every switch of the settings table gets --name and --no-name, which set only its own member,
// and a line of --help; a new switch row needs nothing more.
TEST(ParseLongOptions, EverySwitchOfTheTableTurnsOnAndOff) {
    const std::string usage = LongOptionsUsage();
    for (const SettingRow& row : kSettingTable) {
        if (row.kind != SETTING_SWITCH)
            continue;
        SCOPED_TRACE(row.option);
        const std::string on = std::string("--") + row.option;
        const std::string off = std::string("--no-") + row.option;
        // A switch's help line starts with two spaces, then "--name, --no-name".
        const std::size_t line = usage.find("  " + on + ", " + off);
        ASSERT_NE(line, std::string::npos) << usage;
        // The character right after that text must be a space or a newline, so one switch cannot
        // match the start of a longer one. For gif, "  --gif, --no-gif" is 2+5+2+8 = 17
        // characters, and 5+8+4 also gives offset 17.
        EXPECT_NE(std::string_view(" \n").find(usage.at(line + on.size() + off.size() + 4)),
                  std::string_view::npos)
            << usage;
        // std::get throws if a switch row does not point to a bool member, which fails the test.
        bool SaverSettings::*const member = std::get<bool SaverSettings::*>(row.field);
        for (const bool value : {true, false}) {
            const LongOptions parsed = Parse({"--root", (value ? on : off).c_str()});
            ASSERT_EQ(parsed.mode, LONG_MODE_ROOT) << parsed.error;
            SaverSettings base;
            // Starting from the opposite value shows that the option itself set the member.
            base.*member = !value;
            SaverSettings expected = base;
            expected.*member = value;
            EXPECT_EQ(ApplyOverrides(base, parsed.overrides), expected);
        }
        // A switch refuses the =value form, and the message names the option.
        EXPECT_EQ(Parse({"--root", (on + "=1").c_str()}).error, on + " takes no value");
        // The later of the two wins: the description's command turns a switch on and a
        // cleared check box appends its --no-name.
        for (const bool value : {true, false}) {
            const LongOptions parsed =
                Parse({"--root", (value ? off : on).c_str(), (value ? on : off).c_str()});
            ASSERT_EQ(parsed.mode, LONG_MODE_ROOT) << parsed.error;
            EXPECT_EQ(ApplyOverrides(SaverSettings(), parsed.overrides).*member, value);
        }
    }
}

// Each setting's option and its values as --help shows them, from the table.
TEST(LongOptionsUsage, ListsTheSettingsOfTheTable) {
    const std::string usage = LongOptionsUsage();
    const char* lines[] = {
        "\n  --folder DIR        the pictures' folder\n",
        "\n  --wait SECONDS      seconds per picture, 1 to 359\n",
        "\n  --placement centre|random|corner\n",
        "\n  --order list|random\n",
        "\n  --background '#RRGGBB'\n",
        "\n  --gif, --no-gif     show GIF files too, or not\n",
        "\n  --info, --no-info   draw the information line, or not\n",
        "\n  --fade MS           milliseconds each new picture fades in, 0 to 10000\n",
        "\n  --pan, --no-pan     move each picture slowly, zooming and drifting, or not\n",
        "\n  --caption, --no-caption\n"
        "                      caption each picture with the date taken and its folder, or not\n",
        "\n  --resume, --no-resume\n"
        "                      go on where the last show stopped, across runs, or not\n",
        "\n  --monitors primary|each|same\n"
        "                      a full-screen show on the primary monitor, each its own, or all "
        "alike\n",
    };
    for (const char* line : lines)
        EXPECT_NE(usage.find(line), std::string::npos) << line << "\nin:\n" << usage;
}

}  // namespace
