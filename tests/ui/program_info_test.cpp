// Which support page the settings dialog names: the page installed under the program's own prefix,
// else the page in the source tree, always as a file:// address that a browser can open.
#include "ui/program_info.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace {

TEST(SupportPage, TheInstalledPageBesideTheProgramElseTheSourceTreesPage) {
    if (kSupportPageUrl[0] != '\0')
        GTEST_SKIP() << "this build names its own support page: " << kSupportPageUrl;
    TempFolder prefix;
    const std::string spaced = prefix / "my pictures #1";
    std::filesystem::create_directories(spaced + "/bin");
    std::filesystem::create_directories(spaced + "/share/doc/slidora");
    ASSERT_TRUE(WriteFile(spaced + "/share/doc/slidora/index.html", "<html></html>"));
    const std::string sourcePage = "file://" SLIDORA_SOURCE_DIR "/packaging/index.html";
    const struct {
        std::string program;
        std::string url;
    } cases[] = {
        {spaced + "/bin/slidora",
         "file://" + prefix.Path() + "/my%20pictures%20%231/share/doc/slidora/index.html"},
        {prefix / "build/slidora", sourcePage},  // run from a build folder
        {"", sourcePage},                        // the program's path is unknown
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SupportPageUrlFor(c.program).str(), c.url) << c.program;
    }
    ASSERT_TRUE(std::filesystem::is_regular_file(SLIDORA_SOURCE_DIR "/packaging/index.html"));
}

}  // namespace
