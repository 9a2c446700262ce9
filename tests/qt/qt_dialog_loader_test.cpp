// Where the program looks for its dialog module: beside it, where an install puts it, and in the
// folder of the build that made it, which it takes only when that folder and the module are the
// user's or root's alone (anyone may have made a folder of that name on another machine).
#include "platform/qt/qt_dialog_loader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/skip.h"
#include "support/temp_folder.h"
#include "support/without_root.h"

namespace {

namespace fs = std::filesystem;

constexpr char kModule[] = "slidora-dialogs.so";

class DialogModuleSearch : public testing::Test {
protected:
    // A folder of the test's own with the given mode, holding a module of the given mode (none
    // when moduleMode is 0).
    fs::path Folder(const std::string& name, mode_t folderMode, mode_t moduleMode) {
        const fs::path path = folder / name;
        fs::create_directory(path);
        if (moduleMode) {
            EXPECT_TRUE(WriteFile(path / kModule, "module"));
            EXPECT_EQ(chmod((path / kModule).c_str(), moduleMode), 0);
        }
        EXPECT_EQ(chmod(path.c_str(), folderMode), 0);
        return path;
    }
    // The module found among the folders beside, installed and the build's, as `user` sees them.
    fs::path Find(const fs::path& beside, const fs::path& installed, const fs::path& build,
                  uid_t user = geteuid()) {
        const std::vector<DialogModuleFolder> folders = {{beside}, {installed}, {build, true}};
        return FindDialogModule(folders, user);
    }

    TempFolder folder;
};

TEST_F(DialogModuleSearch, TheFirstFolderThatHoldsTheModuleIsTaken) {
    const struct {
        bool beside, installed, build;
        const char* found;  // the folder's name, "" for none
    } cases[] = {
        {true, true, true, "beside"},
        {false, true, true, "installed"},
        {false, false, true, "build"},
        {false, false, false, ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("found in '") + c.found + "'");
        const std::string each = std::to_string(n++);
        const fs::path beside = Folder("beside" + each, 0755, c.beside ? 0644 : 0);
        const fs::path installed = Folder("installed" + each, 0755, c.installed ? 0644 : 0);
        const fs::path build = Folder("build" + each, 0755, c.build ? 0644 : 0);
        const fs::path expected =
            *c.found ? fs::path(folder / (c.found + each)) / kModule : fs::path();
        EXPECT_EQ(Find(beside, installed, build), expected);
    }
}

// The build's folder and its module: taken only when neither the group nor others may write them,
// and neither is a symbolic link (which anyone may point anywhere).
TEST_F(DialogModuleSearch, TheBuildsModuleOnlyWhenNoOneElseMayWriteIt) {
    const struct {
        const char* what;
        mode_t folderMode, moduleMode;
        bool taken;
    } cases[] = {
        {"private", 0700, 0600, true},
        {"readable by all", 0755, 0755, true},
        {"folder writable by the group", 0775, 0644, false},
        {"folder writable by others", 0757, 0644, false},
        {"module writable by the group", 0755, 0664, false},
        {"module writable by others", 0755, 0646, false},
    };
    const fs::path none = Folder("none", 0755, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path build = Folder(c.what, c.folderMode, c.moduleMode);
        EXPECT_EQ(Find(none, none, build), c.taken ? build / kModule : fs::path());
    }

    const fs::path real = Folder("real", 0755, 0644);
    const fs::path linkedFolder = folder / "linked-folder";
    fs::create_directory_symlink(real, linkedFolder);
    EXPECT_EQ(Find(none, none, linkedFolder), fs::path()) << "a linked folder";
    const fs::path linkedModule = Folder("linked-module", 0755, 0);
    fs::create_symlink(real / kModule, linkedModule / kModule);
    EXPECT_EQ(Find(none, none, linkedModule), fs::path()) << "a linked module";
}

// The build's folder and its module belong to the user who runs the program or to root; another
// user's is not taken. Giving files to other users needs root.
TEST_F(DialogModuleSearch, TheBuildsModuleOnlyWhenTheUsersOrRoots) {
    if (geteuid() != 0)
        SLIDORA_SKIP() << "only root can give a file to another user";
    constexpr uid_t kRoot = 0, kUser = kUnprivilegedId, kOther = kUnprivilegedId - 1;
    const struct {
        uid_t folderOwner, moduleOwner;
        bool taken;
    } cases[] = {
        {kUser, kUser, true},   {kRoot, kRoot, true},    {kRoot, kUser, true},
        {kUser, kRoot, true},   {kOther, kUser, false},  {kUser, kOther, false},
        {kOther, kRoot, false}, {kOther, kOther, false},
    };
    const fs::path none = Folder("none", 0755, 0);
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE("folder's owner " + std::to_string(c.folderOwner) + ", module's " +
                     std::to_string(c.moduleOwner));
        const fs::path build = Folder("build" + std::to_string(n++), 0755, 0644);
        ASSERT_EQ(chown((build / kModule).c_str(), c.moduleOwner, 0), 0);
        ASSERT_EQ(chown(build.c_str(), c.folderOwner, 0), 0);
        EXPECT_EQ(Find(none, none, build, kUser), c.taken ? build / kModule : fs::path());
    }
}

// Beside the program, installed relative to it, then the folder of this build; a program in the
// build's folder looks there once.
TEST(DialogModuleFolders, BesideInstalledThenTheBuilds) {
    const std::vector<DialogModuleFolder> copied = DialogModuleFolders("/opt/copy/bin/slidora");
    ASSERT_EQ(copied.size(), 3u);
    EXPECT_EQ(copied[0].path, "/opt/copy/bin");
    EXPECT_FALSE(copied[0].built);
    EXPECT_EQ(copied[1].path.lexically_relative("/opt/copy").begin()->string(), "lib")
        << copied[1].path;
    EXPECT_FALSE(copied[1].built);
    EXPECT_EQ(copied[2].path, SLIDORA_BINARY_DIR);
    EXPECT_TRUE(copied[2].built);

    const std::vector<DialogModuleFolder> built =
        DialogModuleFolders(fs::path(SLIDORA_BINARY_DIR) / "slidora");
    ASSERT_EQ(built.size(), 2u);
    EXPECT_EQ(built[0].path, SLIDORA_BINARY_DIR);
    EXPECT_FALSE(built[1].built);
}

// One line that names every folder looked in.
TEST(DialogModuleFolders, TheLineOfAModuleNotFoundNamesEachFolder) {
    const std::vector<DialogModuleFolder> folders = DialogModuleFolders("/opt/copy/bin/slidora");
    const std::string line = DialogModuleNotFound(folders);
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_TRUE(line.starts_with(std::string(kModule) + " not found in ")) << line;
    for (const DialogModuleFolder& f : folders)
        EXPECT_NE(line.find(f.path.string()), std::string::npos) << f.path << " in " << line;
}

}  // namespace
