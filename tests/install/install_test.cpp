// The install and the Debian package: the files laid out, the XScreenSaver description checked
// against the program's own option parser, the manual page rendered, and the package's contents.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/user_language.h"
#include "settings/saver_settings.h"
#include "support/child_process.h"
#include "support/saver_settings_printer.h"
#include "support/skip.h"
#include "support/temp_folder.h"
#include "ui/program_info.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Every file an install lays out, relative to the prefix.
const std::set<std::string> kInstalled = {
    "bin/slidora",
    SLIDORA_DIALOG_MODULE_DIR "/slidora-dialogs.so",
    "libexec/xscreensaver/slidora",
    "share/xscreensaver/config/slidora.xml",
    "share/applications/slidora-settings.desktop",
    "share/icons/hicolor/16x16/apps/slidora.png",
    "share/icons/hicolor/32x32/apps/slidora.png",
    "share/icons/hicolor/48x48/apps/slidora.png",
    "share/icons/hicolor/64x64/apps/slidora.png",
    "share/icons/hicolor/128x128/apps/slidora.png",
    "share/icons/hicolor/scalable/apps/slidora.svg",
    "share/man/man6/slidora.6.gz",
    "share/doc/slidora/index.html",
    "share/doc/slidora/copyright",
    "share/doc/slidora/changelog.gz",
    "share/locale/en/LC_MESSAGES/slidora.mo",
    "share/locale/ja/LC_MESSAGES/slidora.mo",
};

// Runs a shell command to its end with its output in files of `folder`; its exit code, or -1.
int Shell(const TempFolder& folder, const std::string& command, std::string* out = nullptr,
          std::string* err = nullptr) {
    ChildProcess shell;
    const std::string outPath = folder / "out.txt";
    const std::string errPath = folder / "err.txt";
    if (!shell.Start({"/bin/sh", "-c", command + " >'" + outPath + "' 2>'" + errPath + "'"},
                     EnvironmentWith({"LC_ALL=C.UTF-8", "MANWIDTH=80"})))
        return -1;
    const std::optional<int> code = shell.WaitExit(300s);
    if (out)
        *out = ReadFile(outPath).value_or("");
    if (err)
        *err = ReadFile(errPath).value_or("");
    return code.value_or(-1);
}

std::set<std::string> FilesUnder(const fs::path& root) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_directory() || entry.is_symlink())
            files.insert(entry.path().lexically_relative(root).string());
    }
    return files;
}

class Install : public testing::Test {
protected:
    void SetUp() override {
        prefix = folder / "prefix";
        ASSERT_EQ(
            Shell(folder, "'" CMAKE_COMMAND "' --install '" SLIDORA_BINARY_DIR "' --prefix '" +
                              prefix + "'"),
            0);
    }
    TempFolder folder;
    std::string prefix;
};

TEST_F(Install, LaysOutEveryFile) {
    EXPECT_EQ(FilesUnder(prefix), kInstalled);
    const fs::path hack = fs::path(prefix) / "libexec/xscreensaver/slidora";
    ASSERT_TRUE(fs::is_symlink(hack));
    EXPECT_TRUE(fs::read_symlink(hack).is_relative());
    EXPECT_TRUE(fs::equivalent(hack, fs::path(prefix) / "bin/slidora"));
    EXPECT_EQ(access((prefix + "/bin/slidora").c_str(), X_OK), 0);
    const std::string desktop =
        ReadFile(prefix + "/share/applications/slidora-settings.desktop").value_or("");
    EXPECT_NE(desktop.find("\nExec=slidora /c\n"), std::string::npos);
    EXPECT_NE(desktop.find("\nIcon=slidora\n"), std::string::npos);
    // The installed program's support button names the page installed with it.
    if (kSupportPageUrl[0] == '\0') {
        EXPECT_EQ(SupportPageUrlFor(prefix + "/bin/slidora").str(),
                  "file://" + prefix + "/share/doc/slidora/index.html");
    }
    // ... and its texts in other languages.
    EXPECT_EQ(MessageCatalogueFolderFor(prefix + "/bin/slidora"), prefix + "/share/locale");
}

// The installed program finds its dialog module and opens it (which would fail on a symbol the
// program does not export); without an X server it then has no display to show the dialog on.
TEST_F(Install, TheProgramOpensItsDialogModule) {
    std::string err;
    EXPECT_EQ(Shell(folder, "env -u DISPLAY QT_QPA_PLATFORM=xcb '" + prefix + "/bin/slidora' /c",
                    nullptr, &err),
              1);
    EXPECT_EQ(err.find("slidora-dialogs.so"), std::string::npos) << err;
}

// Every option the description hands to the hack is one the program takes: each is given to
// the installed program before --version, which it reaches only when the option parsed.
TEST_F(Install, TheXScreenSaverDescriptionIsValidAndEveryOptionParses) {
    if (FindProgram("xmllint").empty())
        SLIDORA_SKIP() << "xmllint (libxml2-utils) is not installed";
    const std::string xml = prefix + "/share/xscreensaver/config/slidora.xml";
    std::string err;
    EXPECT_EQ(Shell(folder, "xmllint --noout '" + xml + "'", nullptr, &err), 0) << err;
    const std::string text = ReadFile(xml).value_or("");
    const std::regex arg(R"re(\barg(-set|-unset)?="([^"]*)")re");
    std::vector<std::string> options;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), arg);
         it != std::sregex_iterator(); ++it) {
        options.push_back(std::regex_replace((*it)[2].str(), std::regex("%"), "5"));
    }
    // folder, wait, three placements, two orders, four colours, eleven switches on and off, six
    // fades, and the command.
    EXPECT_EQ(options.size(), 40u);
    for (const std::string& option : options) {
        SCOPED_TRACE(option);
        EXPECT_EQ(Shell(folder, "'" + prefix + "/bin/slidora' --root " + option + " --version",
                        nullptr, &err),
                  0)
            << err;
    }
    // And the check itself would see a bad one.
    EXPECT_EQ(Shell(folder, "'" + prefix + "/bin/slidora' --root --wait 0 --version"), 1);
    EXPECT_EQ(Shell(folder, "'" + prefix + "/bin/slidora' --root --fade 10001 --version"), 1);
}

// XScreenSaver's settings program shows each control as the hack's command line in ~/.xscreensaver
// sets it (the first entry of a menu, a number's default, when it finds no argument of theirs),
// and writes back only the arguments of a menu's chosen entry and of a number away from its
// default. For the README's "slidora --root" every control must then say "from slidora.ini" and
// hand nothing, so that what it shows is what runs, before a save and after one.
TEST_F(Install, TheXScreenSaverDescriptionLeavesEveryUntouchedSettingToTheFile) {
    if (FindProgram("xmllint").empty())
        SLIDORA_SKIP() << "xmllint (libxml2-utils) is not installed";
    const std::string xml = prefix + "/share/xscreensaver/config/slidora.xml";
    const auto query = [&](const std::string& path) {
        std::string out;
        std::string err;
        EXPECT_EQ(Shell(folder, "xmllint --xpath '" + path + "' '" + xml + "'", &out, &err), 0)
            << path << ": " << err;
        if (!out.empty() && out.back() == '\n')
            out.pop_back();
        return out;
    };
    EXPECT_EQ(query("string(/screensaver/command/@arg)"), "--root");
    // A check box is ticked or clear, never "as the file says".
    EXPECT_EQ(query("count(//boolean)"), "0");
    // Eleven switches, placement, order, background and fade; each menu's first entry hands
    // nothing and says so, every other hands its value.
    EXPECT_EQ(query("count(//select)"), "15");
    EXPECT_EQ(query("count(//select/option[1][@arg-set])"), "0");
    EXPECT_EQ(query("count(//select/option[1][contains(@_label, \"from slidora.ini\")])"), "15");
    EXPECT_EQ(query("count(//select/option[position() > 1][not(@arg-set)])"), "0");
    // The settings program tells the entries apart by their ids alone.
    EXPECT_EQ(query("count(//*[@id = preceding::*/@id or @id = ancestor::*/@id])"), "0");
    // The daemon starts the hack in a window of its own on each monitor: the full-screen
    // window's monitors are none of its business.
    EXPECT_EQ(query("count(//*[@id = \"monitors\"])"), "0");
    // A switch's menu turns it on or off.
    EXPECT_EQ(query("string(//select[@id=\"fit\"]/option[2]/@arg-set)"), "--fit");
    EXPECT_EQ(query("string(//select[@id=\"fit\"]/option[3]/@arg-set)"), "--no-fit");
    // The fade takes 0, so it cannot be a number whose 0 means the file: a menu whose second
    // entry is no fade at all.
    EXPECT_EQ(query("string(//select[@id=\"fade\"]/option[2]/@arg-set)"), "--fade 0");
    EXPECT_EQ(query("count(//number[@id=\"fade\"])"), "0");
    // The seconds' default is a value the program refuses, so it can only mean "from the file";
    // every value it takes can be chosen.
    EXPECT_EQ(query("count(//number)"), "1");
    const std::string unset = query("string(//number[@id=\"wait\"]/@default)");
    ASSERT_FALSE(unset.empty());
    EXPECT_EQ(query("string(//number[@id=\"wait\"]/@low)"), unset);
    EXPECT_NE(query("string(//number[@id=\"wait\"]/@_label)").find("from slidora.ini"),
              std::string::npos);
    const auto parses = [&](const std::string& seconds) {
        return Shell(folder,
                     "'" + prefix + "/bin/slidora' --root --wait '" + seconds + "' --version") == 0;
    };
    EXPECT_FALSE(parses(unset));
    const int high = std::stoi(query("string(//number[@id=\"wait\"]/@high)"));
    EXPECT_TRUE(parses(std::to_string(high)));
    EXPECT_FALSE(parses(std::to_string(high + 1)));
    EXPECT_TRUE(parses("1"));
}

TEST_F(Install, TheManualPageRendersWithoutWarnings) {
    if (FindProgram("man").empty())
        SLIDORA_SKIP() << "man (man-db) is not installed";
    std::string out;
    std::string err;
    const std::string page = prefix + "/share/man/man6/slidora.6.gz";
    EXPECT_EQ(Shell(folder, "man --warnings -l '" + page + "'", &out, &err), 0);
    EXPECT_EQ(err, "");
    EXPECT_NE(out.find("SLIDORA(6)"), std::string::npos);
    EXPECT_NE(out.find("--window-id"), std::string::npos);
    EXPECT_EQ(out.find("@SLIDORA_VERSION@"), std::string::npos);
}

TEST_F(Install, TheDebianPackageHoldsTheSameFiles) {
    if (FindProgram("dpkg-deb").empty() || FindProgram("dpkg-shlibdeps").empty())
        SLIDORA_SKIP() << "dpkg-deb or dpkg-shlibdeps (dpkg-dev) is not installed";
    const std::string out = folder / "deb";
    std::string err;
    ASSERT_EQ(Shell(folder,
                    "'" CPACK_COMMAND "' -G DEB -B '" + out +
                        "' --config '" SLIDORA_BINARY_DIR "/CPackConfig.cmake'",
                    nullptr, &err),
              0)
        << err;
    fs::path deb;
    for (const auto& entry : fs::directory_iterator(out)) {
        if (entry.path().extension() == ".deb")
            deb = entry.path();
    }
    ASSERT_FALSE(deb.empty());
    EXPECT_TRUE(std::regex_match(deb.filename().string(),
                                 std::regex(R"(slidora_\d+\.\d+\.\d+_amd64\.deb)")))
        << deb;
    std::string listing;
    ASSERT_EQ(Shell(folder, "dpkg-deb -c '" + deb.string() + "'", &listing), 0);
    std::set<std::string> packaged;
    const std::regex entry(R"re(\./usr/(\S+?)(/)?( -> .*)?$)re");
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_search(line, match, entry) && !match[2].matched && line[0] != 'd')
            packaged.insert(match[1]);
    }
    EXPECT_EQ(packaged, kInstalled);
    std::string depends;
    ASSERT_EQ(Shell(folder, "dpkg-deb -f '" + deb.string() + "' Depends", &depends), 0);
    EXPECT_NE(depends.find("fonts-ipafont-gothic"), std::string::npos) << depends;
    EXPECT_NE(depends.find("libqt6gui6"), std::string::npos) << depends;
    for (const char* library : {"libjpeg62-turbo", "libwebp7", "libwebpdemux2", "libheif1"})
        EXPECT_NE(depends.find(library), std::string::npos) << depends;

    // The distribution's defaults: a conffile under /etc/xdg, which an install from source has
    // not, with the six photo switches on and nothing else.
    std::string conffiles;
    ASSERT_EQ(Shell(folder, "dpkg-deb --ctrl-tarfile '" + deb.string() + "' | tar -xO ./conffiles",
                    &conffiles),
              0);
    EXPECT_EQ(conffiles, "/etc/xdg/slidora/slidora.ini\n");
    EXPECT_FALSE(fs::exists(prefix + "/etc"));
    const std::string system = folder / "system";
    ASSERT_EQ(Shell(folder, "mkdir '" + system + "' && dpkg-deb -x '" + deb.string() + "' '" +
                                system + "'"),
              0);
    const char* old = std::getenv("XDG_CONFIG_DIRS");
    const std::string before = old ? old : "";
    setenv("XDG_CONFIG_DIRS", (system + "/etc/xdg").c_str(), 1);
    const SaverSettings packagedDefaults = ReadSaverSettings((folder / "none.ini").c_str());
    if (old)
        setenv("XDG_CONFIG_DIRS", before.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_DIRS");
    SaverSettings expected;
    expected.fit = expected.fullColor = expected.rotate = expected.subFolders = expected.webp =
        expected.heif = true;
    EXPECT_EQ(packagedDefaults, expected);
    // xdg-open starts the browser on the support page.
    std::string recommends;
    ASSERT_EQ(Shell(folder, "dpkg-deb -f '" + deb.string() + "' Recommends", &recommends), 0);
    EXPECT_NE(recommends.find("xdg-utils"), std::string::npos) << recommends;
}

}  // namespace
