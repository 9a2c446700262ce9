/*
 * Tests how the settings file is read into SaverSettings, where its path and the state folder are
 * found, and how the dialog's texts are written back. Each test works in a TempFolder, so no case
 * touches a real configuration. ReadText turns a string into a file there and reads it, which lets
 * one line stand for a whole parsing case. ScopedEnv sets or unsets XDG and HOME variables for one
 * case and restores them after it, so cases can run in any order. The writing tests read the file
 * back byte for byte, so both key order and kept lines are checked.
 */
#include "settings/saver_settings.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

#include "platform/base/module_path.h"
#include "settings/setting_table.h"
#include "support/saver_settings_printer.h"
#include "support/temp_folder.h"
#include "support/without_root.h"

namespace {

using namespace std::string_literals;

// What a missing file gives.
const SaverSettings kDefaults{};

// Writes the text as slidora.ini in its own TempFolder and reads it back. The write is checked
// with EXPECT rather than ASSERT because gtest's ASSERT macros cannot be used in a function that
// returns a value.
SaverSettings ReadText(const std::string& text) {
    TempFolder folder;
    std::string path = folder / "slidora.ini";
    EXPECT_TRUE(WriteFile(path, text));
    return ReadSaverSettings(path.c_str());
}

// Reading a missing file must hand back the defaults without creating the file.
TEST(ReadSaverSettings, MissingFileGivesDefaultsAndStaysMissing) {
    TempFolder folder;
    std::string path = folder / "slidora.ini";
    SaverSettings settings = ReadSaverSettings(path.c_str());
    EXPECT_EQ(settings.imagePath.str(), "");
    EXPECT_EQ(settings.waitSec, 2);
    EXPECT_EQ(settings.dispMode, 0);
    EXPECT_EQ(settings.dispTurn, 0);
    EXPECT_EQ(settings.bgColor, 0u);
    EXPECT_FALSE(settings.gif);
    EXPECT_FALSE(settings.info);
    EXPECT_EQ(settings.fade, 0);  // a cut, as before there was a fade
    EXPECT_FALSE(settings.pan);
    EXPECT_FALSE(settings.caption);
    EXPECT_FALSE(settings.resume);                   // every show begins afresh, as before
    EXPECT_EQ(settings.monitors, MONITORS_PRIMARY);  // the other monitors stay blank, as before
    // An empty folder afterwards proves the reader wrote nothing, not even an empty file.
    EXPECT_TRUE(folder.Names().empty());
}

// Each input that cannot be parsed gives the defaults and no error. The cases are a folder where
// the file should be, binary bytes, keys without '=', one line of 1,048,576 '=' signs, and keys
// outside the [Slidora] section.
TEST(ReadSaverSettings, BrokenFilesGiveDefaults) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "folder.ini");
    EXPECT_EQ(ReadSaverSettings((folder / "folder.ini").c_str()), kDefaults);
    // The s suffix makes a std::string that keeps the embedded zero bytes, where a plain char
    // pointer would stop at the first one.
    EXPECT_EQ(ReadText("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe"s), kDefaults);
    EXPECT_EQ(ReadText("[Slidora]\nWaitSec\nImagePath\nGif 1\n"), kDefaults);
    EXPECT_EQ(ReadText("[Slidora]\n" + std::string(1 << 20, '=') + "\n"), kDefaults);
    // A key before any section header and the same key under another section are both ignored.
    EXPECT_EQ(ReadText("WaitSec=9\n[Other]\nWaitSec=9\n"), kDefaults);
}

// Every key set to a non-default value, with CRLF line ends and no break after the last line.
// BGColor=FF0000 gives RGB(0, 0, 255) because the hex number is taken as the COLORREF itself,
// 0x00BBGGRR.
TEST(ReadSaverSettings, AllKeys) {
    SaverSettings expected;
    expected.imagePath = "/home/u/pics/";
    expected.waitSec = 10;
    expected.dispMode = 1;
    expected.dispTurn = 1;
    expected.bgColor = RGB(0, 0, 255);
    expected.gif = expected.info = expected.fit = expected.fullColor = expected.rotate =
        expected.subFolders = expected.webp = expected.heif = expected.pan = expected.caption =
            expected.resume = true;
    expected.fade = 2500;
    expected.monitors = MONITORS_SAME;
    EXPECT_EQ(ReadText("[Slidora]\r\nImagePath=/home/u/pics/\r\nWaitSec=10\r\nDispMode=1\r\n"
                       "DispTurn=1\r\nBGColor=FF0000\r\nGif=1\r\nInfo=1\r\nFit=1\r\nFullColor=1\r\n"
                       "Rotate=1\r\nSubFolders=1\r\nWebp=1\r\nHeif=1\r\nFade=2500\r\n"
                       "Pan=1\r\nCaption=1\r\nResume=1\r\nMonitors=2"),  // no final line break
              expected);
}

// Every member takes part in the comparison: a record differing in any one setting differs.
TEST(SaverSettings, EqualOnlyWhenEverySettingIs) {
    // One pass per table row: only that row's member is changed, so a member left out of
    // operator== would make this record compare equal to the defaults.
    for (const SettingRow& row : kSettingTable) {
        SCOPED_TRACE(row.key);
        SaverSettings changed;
        // The row's field is a variant of member pointers, and the generic lambda picks a change
        // by the member's type. A string gets another path, a bool is negated and a number gets
        // one added, so the changed value always differs from the default.
        std::visit(
            [&changed]<typename T>(T SaverSettings::*member) {
                if constexpr (std::is_same_v<T, CString>)
                    changed.*member = "/other/";
                else if constexpr (std::is_same_v<T, bool>)
                    changed.*member = !(changed.*member);
                else
                    changed.*member = changed.*member + 1;
            },
            row.field);
        EXPECT_NE(changed, kDefaults);
        // The changed record must still equal itself, so the comparison does not just report any
        // non-default record as unequal.
        EXPECT_EQ(changed, changed);
    }
}

struct IntegerCase {
    const char* text;
    std::optional<int> expected;  // nothing: beyond an int, where atoi's result is the library's
    int fade;                     // the same number, taken into 0 .. 10000
};

// The numbers read as atoi reads them; the fade's is then taken into its range.
TEST(ReadSaverSettings, IntegersAsAtoi) {
    // Traces: "-3" stays -3 for WaitSec but the fade clamps it to 0, and "10001" becomes a fade of
    // 10000. "0x10" stops at the x and gives 0, "- 3" gives 0 because no blank may follow the
    // sign, and "\"8\"" reads 8, so quotes around a value are removed first.
    const IntegerCase cases[] = {
        {"5", 5, 5},
        {" 5", 5, 5},
        {"\t7", 7, 7},
        {"abc", 0, 0},
        {"", 0, 0},
        {"-3", -3, 0},
        {"+4", 4, 4},
        {"12ab", 12, 12},
        {"0x10", 0, 0},
        {"1.9", 1, 1},
        {"\"8\"", 8, 8},
        {"- 3", 0, 0},
        {"10000", 10000, 10000},
        {"10001", 10001, 10000},
        {"-99999", -99999, 0},
        {"99999999999999999999", std::nullopt, 10000},
    };
    for (const IntegerCase& c : cases) {
        std::string value = c.text;
        SaverSettings settings = ReadText("[Slidora]\nWaitSec=" + value + "\nDispMode=" + value +
                                          "\nDispTurn=" + value + "\nFade=" + value + "\n");
        // With no expected value only the fade is checked, and it must still land at the top of
        // its range.
        if (c.expected) {
            EXPECT_EQ(settings.waitSec, *c.expected) << "'" << value << "'";
            EXPECT_EQ(settings.dispMode, *c.expected) << "'" << value << "'";
            EXPECT_EQ(settings.dispTurn, *c.expected) << "'" << value << "'";
        }
        EXPECT_EQ(settings.fade, c.fade) << "'" << value << "'";
    }
}

struct ColorCase {
    const char* text;
    COLORREF expected;
};

// The six digits read blue, green, red.
TEST(ReadSaverSettings, ColorAsSixHexDigits) {
    // Traces: "1234567" gives 0x123456 because only six digits count, "12zz" stops at the first
    // non-hex digit and gives 0x12, and " 0000ff" gives 0xFF once the blank is trimmed.
    const ColorCase cases[] = {
        {"0000FF", RGB(255, 0, 0)},
        {"FF0000", RGB(0, 0, 255)},
        {"00FF00", RGB(0, 255, 0)},
        {"abc", 0xABC},
        {"zz", 0},
        {"", 0},
        {"1234567", 0x123456},
        {"12zz", 0x12},
        {"000000", 0},
        {"FFFFFF", 0xFFFFFF},
        {" 0000ff", 0xFF},
    };
    for (const ColorCase& c : cases) {
        SaverSettings settings = ReadText(std::string("[Slidora]\nBGColor=") + c.text + "\n");
        EXPECT_EQ(settings.bgColor, c.expected) << "'" << c.text << "'";
    }
}

struct FlagCase {
    const char* text;
    bool expected;
};

// A flag is on only when its first byte after trimming is '1'. "10" and "1abc" are on, while "01",
// "true" and "yes" are off.
TEST(ReadSaverSettings, FlagsByFirstByte) {
    const FlagCase cases[] = {
        {"1", true},     {"10", true},   {"1abc", true}, {"", false},  {"0", false},
        {"true", false}, {"yes", false}, {"01", false},  {" 1", true},  // blanks are trimmed
    };
    for (const FlagCase& c : cases) {
        SaverSettings settings =
            ReadText(std::string("[Slidora]\nGif=") + c.text + "\nInfo=" + c.text +
                     "\nPan=" + c.text + "\nCaption=" + c.text + "\nResume=" + c.text + "\n");
        EXPECT_EQ(settings.gif, c.expected) << "'" << c.text << "'";
        EXPECT_EQ(settings.info, c.expected) << "'" << c.text << "'";
        EXPECT_EQ(settings.pan, c.expected) << "'" << c.text << "'";
        EXPECT_EQ(settings.caption, c.expected) << "'" << c.text << "'";
        EXPECT_EQ(settings.resume, c.expected) << "'" << c.text << "'";
    }
}

// The folder is kept byte for byte, UTF-8 included, and no slash is added to a path that lacks
// one.
TEST(ReadSaverSettings, ImagePathAsItIs) {
    EXPECT_EQ(ReadText("[Slidora]\nImagePath=/home/u/pics\n").imagePath.str(), "/home/u/pics");
    EXPECT_EQ(ReadText("[Slidora]\nImagePath=/home/写真/\n").imagePath.str(), "/home/写真/");
}

// A folder is read whole, however long: a cut path could name another folder. Every other value
// arrives in a fetch of 259 bytes, 258 bytes of it, whatever its length.
TEST(ReadSaverSettings, FolderReadWholeOtherValuesCutTo258Bytes) {
    // The lengths sit around the 258-byte cut. The path is built as "/" plus length-2 p's plus
    // "/", so its total size is exactly length.
    for (std::size_t length : {257u, 258u, 259u, 300u, 5000u}) {
        std::string path = "/" + std::string(length - 2, 'p') + "/";
        SaverSettings settings = ReadText("[Slidora]\nImagePath=" + path +
                                          "\nWaitSec=" + std::string(257, '0') + "42\n");
        EXPECT_EQ(settings.imagePath.str(), path) << length;
        // WaitSec is 257 zeros then "42". The cut keeps 258 bytes, dropping the 2, and atoi reads
        // 4.
        EXPECT_EQ(settings.waitSec, 4);  // the 258th byte is the 4
    }
}

// GetModuleFileNameA gives this test program's own path, and the settings file must sit in the
// same folder.
TEST(GetSettingsFilePath, BesideTheProgram) {
    char program[4096];
    ASSERT_GT(GetModuleFileNameA(nullptr, program, sizeof program), 0u);
    std::filesystem::path expected = std::filesystem::path(program).parent_path() / "slidora.ini";
    EXPECT_EQ(GetSettingsFilePath().str(), expected.string());
}

// Sets (or with null unsets) an environment variable for the life of the object.
class ScopedEnv {
public:
    // The old value is copied before setenv or unsetenv, because the pointer getenv returns may
    // not survive those calls.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Puts back the old value, or unsets the variable if it had none, so an unset variable is not
    // left set to an empty string.
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; in these tests it is always a
    // string literal.
    const char* name_;
    // Empty when the variable was unset, which tells the destructor to unset rather than set.
    std::optional<std::string> old_;
};

// The distribution's files lie under the user's, key by key: the user's key, then the first system
// folder's, then the default. Only absolute folders of XDG_CONFIG_DIRS count.
TEST(ReadSaverSettings, UserKeysOverSystemKeysOverDefaults) {
    // Two system folders each hold slidora/slidora.ini with overlapping keys, so a case can tell
    // which file supplied each value.
    TempFolder folder;
    const std::string user = folder / "user/slidora.ini";
    const std::string first = folder / "first", second = folder / "second";
    for (const std::string& system : {first, second})
        ASSERT_TRUE(std::filesystem::create_directories(system + "/slidora"));
    ASSERT_TRUE(WriteFile(first + "/slidora/slidora.ini", "[Slidora]\nFit=1\nWaitSec=7\nWebp=1\n"));
    ASSERT_TRUE(WriteFile(second + "/slidora/slidora.ini", "[Slidora]\nWaitSec=9\nHeif=1\n"));
    struct Case {
        const char* what;
        std::string dirs;  // XDG_CONFIG_DIRS; "-" unset
        std::string userFile;
        int waitSec;
        bool fit, webp, heif;
    };
    // Trace of "the second where the first is silent": WaitSec 9 and Heif come from second, listed
    // first. Fit comes from first because second lacks it, and the user's Webp=0 overrides first's
    // Webp=1.
    const Case cases[] = {
        {"neither: defaults", folder / "none", "", 2, false, false, false},
        {"system keys", first, "", 7, true, true, false},
        {"user keys win", first, "[Slidora]\nFit=0\nWaitSec=3\n", 3, false, true, false},
        {"the first folder first", first + ":" + second, "", 7, true, true, true},
        {"the second where the first is silent", second + ":" + first, "[Slidora]\nWebp=0\n", 9,
         true, false, true},
        {"relative folders do not count", "relative:" + second, "", 9, false, false, true},
        {"unset: /etc/xdg only", "-", "[Slidora]\nWaitSec=4\n", 4, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the user file left by the previous case, so a case without one really has none.
        std::filesystem::remove(user);
        if (!c.userFile.empty()) {
            std::filesystem::create_directories(folder / "user");
            ASSERT_TRUE(WriteFile(user, c.userFile));
        }
        ScopedEnv dirs("XDG_CONFIG_DIRS", c.dirs == "-" ? nullptr : c.dirs.c_str());
        SaverSettings expected;
        expected.waitSec = c.waitSec;
        expected.fit = c.fit;
        expected.webp = c.webp;
        expected.heif = c.heif;
        if (c.dirs == "-" && std::filesystem::exists("/etc/xdg/slidora/slidora.ini"))
            continue;  // a machine with the package installed decides its own defaults
        EXPECT_EQ(ReadSaverSettings(user.c_str()), expected);
    }
}

// An unset or empty list falls back to /etc/xdg, and a trailing slash is not doubled. Empty and
// relative entries are skipped, so "rel" alone gives no paths at all.
TEST(SystemSettingsFilePaths, AbsoluteFoldersOfXdgConfigDirsInOrder) {
    struct Case {
        const char* dirs;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {nullptr, {"/etc/xdg/slidora/slidora.ini"}},
        {"", {"/etc/xdg/slidora/slidora.ini"}},
        {"/a:/b/", {"/a/slidora/slidora.ini", "/b/slidora/slidora.ini"}},
        {"rel::/c", {"/c/slidora/slidora.ini"}},
        {"rel", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dirs ? c.dirs : "(unset)");
        ScopedEnv dirs("XDG_CONFIG_DIRS", c.dirs);
        EXPECT_EQ(SystemSettingsFilePaths(), c.expected);
    }
}

// Order tried: the program's folder if the user may write it, then an absolute XDG_CONFIG_HOME,
// then an absolute HOME's .config, then the password entry's home. A missing program folder and a
// bare program name both count as unwritable.
TEST(SettingsFilePathFor, BesideAWritableProgramElseInTheConfigurationFolder) {
    TempFolder own;
    // Without a usable HOME the home folder is the password entry's.
    const passwd* user = getpwuid(geteuid());
    // Without an absolute home in the password entry the expected paths could not be built, so the
    // test stops here.
    ASSERT_TRUE(user && user->pw_dir[0] == '/');
    const std::string fromPasswd = std::string(user->pw_dir) + "/.config/slidora/slidora.ini";
    struct Case {
        std::string program;
        const char* xdgConfigHome;
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {own / "slidora", "/cfg", "/home/u", own / "slidora.ini"},
        {"/usr/bin/slidora", "/cfg", "/home/u", "/cfg/slidora/slidora.ini"},
        {"/usr/bin/slidora", "/cfg/", "/home/u", "/cfg/slidora/slidora.ini"},
        {"/usr/local/bin/slidora", nullptr, "/home/u", "/home/u/.config/slidora/slidora.ini"},
        {"/usr/bin/slidora", "", "/home/u", "/home/u/.config/slidora/slidora.ini"},
        {"/usr/bin/slidora", "relative/cfg", "/home/u", "/home/u/.config/slidora/slidora.ini"},
        {own / "missing/slidora", "/cfg", "/home/u", "/cfg/slidora/slidora.ini"},
        {"slidora", "/cfg", "/home/u", "/cfg/slidora/slidora.ini"},
        {"/usr/bin/slidora", nullptr, "", fromPasswd},
        {"/usr/bin/slidora", nullptr, "relative/home", fromPasswd},
        {"/usr/bin/slidora", nullptr, nullptr, fromPasswd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program + " XDG_CONFIG_HOME=" + (c.xdgConfigHome ? c.xdgConfigHome : "-") +
                     " HOME=" + (c.home ? c.home : "-"));
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdgConfigHome);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(SettingsFilePathFor(c.program.c_str()).str(), c.expected);
    }
}

// Mode 0555 takes write permission from everyone, so the folder beside the program is refused even
// though it exists.
TEST(SettingsFilePathFor, AProgramFolderTheUserMayNotWriteSendsTheFileToTheConfiguration) {
    TempFolder folder;
    const std::string bin = folder / "bin";
    ASSERT_TRUE(std::filesystem::create_directory(bin));
    ASSERT_EQ(chmod(bin.c_str(), 0555), 0);
    ScopedEnv xdg("XDG_CONFIG_HOME", "/cfg");
    EXPECT_TRUE(HoldsWithoutRoot({bin}, [&] {
        return SettingsFilePathFor((bin + "/slidora").c_str()).str() == "/cfg/slidora/slidora.ini";
    }));
}

// The state folder follows XDG_STATE_HOME when it is absolute, else the home folder's
// .local/state, as the configuration does.
TEST(UserStateFolder, FollowsXdgStateHomeOrTheHomeFolder) {
    // Unlike the settings file, the state folder is returned with a trailing slash.
    const passwd* user = getpwuid(geteuid());
    ASSERT_NE(user, nullptr);
    const std::string fromPasswd = std::string(user->pw_dir) + "/.local/state/slidora/";
    struct Case {
        const char* xdgStateHome;
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {"/st", "/home/u", "/st/slidora/"},
        {"/st/", "/home/u", "/st/slidora/"},
        {nullptr, "/home/u", "/home/u/.local/state/slidora/"},
        {"", "/home/u", "/home/u/.local/state/slidora/"},
        {"relative/st", "/home/u", "/home/u/.local/state/slidora/"},
        {nullptr, nullptr, fromPasswd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("XDG_STATE_HOME=") + (c.xdgStateHome ? c.xdgStateHome : "-") +
                     " HOME=" + (c.home ? c.home : "-"));
        ScopedEnv xdg("XDG_STATE_HOME", c.xdgStateHome);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(UserStateFolder(), c.expected);
    }
}

// Only the folders above the file are made. The call fails when a path part is an existing file or
// when the path has no folder part at all.
TEST(CreateSettingsFolder, MakesTheMissingFoldersOfTheFile) {
    TempFolder folder;
    const std::string path = folder / "config/slidora/slidora.ini";
    EXPECT_TRUE(CreateSettingsFolder(path.c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "config/slidora"));
    EXPECT_FALSE(std::filesystem::exists(path));      // only the folder: the file is the writer's
    EXPECT_TRUE(CreateSettingsFolder(path.c_str()));  // an existing folder is fine
    ASSERT_TRUE(WriteFile(folder / "file", "x"));
    EXPECT_FALSE(CreateSettingsFolder((folder / "file/slidora/slidora.ini").c_str()));
    EXPECT_FALSE(CreateSettingsFolder("slidora.ini"));
}

}  // namespace

namespace {

// The texts of the dialog's first page.
SaverSettingsTexts FirstPage(const char* folder, const char* seconds, int placement, int order,
                             const char* color) {
    // Placement and order arrive as numbers and are written as decimal text, so -1 stays "-1".
    SaverSettingsTexts texts;
    texts.Set(SettingOf(&SaverSettings::imagePath), folder);
    texts.Set(SettingOf(&SaverSettings::waitSec), seconds);
    texts.Set(SettingOf(&SaverSettings::dispMode), CString(std::to_string(placement)));
    texts.Set(SettingOf(&SaverSettings::dispTurn), CString(std::to_string(order)));
    texts.Set(SettingOf(&SaverSettings::bgColor), color);
    return texts;
}

// WaitSec is rewritten in its own line, while Info and Gif keep theirs. The four keys the file
// lacked are appended in table order.
TEST(WriteSaverSettingsTexts, WritesTheFiveKeysInOrderAndKeepsTheRest) {
    TempFolder folder;
    const std::string path = folder / "slidora.ini";
    ASSERT_TRUE(WriteFile(path, "[Slidora]\nInfo=1\nWaitSec=9\nGif=1\n"));
    const SaverSettingsTexts texts = FirstPage("/pictures/", "5", -1, 1, "0000FF");
    ASSERT_TRUE(WriteSaverSettingsTexts(path.c_str(), texts));
    EXPECT_EQ(*ReadFile(path),
              "[Slidora]\nInfo=1\nWaitSec=5\nGif=1\nImagePath=/pictures/\nDispMode=-1\n"
              "DispTurn=1\nBGColor=0000FF\n");
}

// The switches the dialog hands over are written as 1 or 0 in the table's order, after the five
// keys; those it leaves empty keep their lines, whatever they hold, or stay absent.
TEST(WriteSaverSettingsTexts, WritesOnlyTheSwitchesItIsGiven) {
    // Rotate=yes is kept as it is, and Heif's existing line becomes 0. Fit and SubFolders are
    // appended after the five keys, and the other switches were never set, so they are not
    // written.
    TempFolder folder;
    const std::string path = folder / "slidora.ini";
    ASSERT_TRUE(WriteFile(path, "[Slidora]\nRotate=yes\nHeif=1\nWebp=1\n"));
    SaverSettingsTexts texts = FirstPage("/pictures/", "5", 0, 0, "0000FF");
    texts.Set(SettingOf(&SaverSettings::heif), "0");
    texts.Set(SettingOf(&SaverSettings::fit), "1");
    texts.Set(SettingOf(&SaverSettings::subFolders), "0");
    ASSERT_TRUE(WriteSaverSettingsTexts(path.c_str(), texts));
    EXPECT_EQ(*ReadFile(path),
              "[Slidora]\nRotate=yes\nHeif=0\nWebp=1\nImagePath=/pictures/\nWaitSec=5\n"
              "DispMode=0\nDispTurn=0\nBGColor=0000FF\nFit=1\nSubFolders=0\n");
}

// In the user's configuration folder the first save makes the folder.
TEST(WriteSaverSettingsTexts, MakesTheFolderOfANewFile) {
    // Neither config nor config/slidora exists yet, and the write makes both before the file.
    TempFolder folder;
    const std::string path = folder / "config/slidora/slidora.ini";
    const SaverSettingsTexts texts = FirstPage("/pictures/", "5", 0, 0, "0000FF");
    ASSERT_TRUE(WriteSaverSettingsTexts(path.c_str(), texts));
    EXPECT_EQ(ReadSaverSettings(path.c_str()).waitSec, 5);
}

// The five keys are one replacement of the file: when the last of them cannot be written, none of
// the others is either.
TEST(WriteSaverSettingsTexts, AllOrNothing) {
    // The newline in the colour makes the last key unwritable. The file must keep its old bytes,
    // and no other file may be left in the folder.
    TempFolder folder;
    const std::string path = folder / "slidora.ini";
    const std::string before = "[Slidora]\nWaitSec=9\n";
    ASSERT_TRUE(WriteFile(path, before));
    const SaverSettingsTexts texts = FirstPage("/pictures/", "5", 0, 0, "00\n00FF");
    EXPECT_FALSE(WriteSaverSettingsTexts(path.c_str(), texts));
    EXPECT_EQ(*ReadFile(path), before);
    EXPECT_EQ(folder.Names(), std::set<std::string>{"slidora.ini"});
}

}  // namespace
