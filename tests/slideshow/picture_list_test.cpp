#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "settings/saver_settings.h"
#include "slideshow/picture_list.h"
#include "slideshow/picture_listing.h"
#include "support/special_files.h"
#include "support/temp_folder.h"
#include "support/without_root.h"

namespace {

using Names = std::vector<std::string>;

Names Sorted(Names names) {
    std::sort(names.begin(), names.end());
    return names;
}

Names Listed(const std::string& imagePath, bool gif = false) {
    CStringList list;
    ListPictureFiles(imagePath.c_str(), PictureKinds{.gif = gif}, list);
    Names names;
    for (POSITION at = list.GetHeadPosition(); at;)
        names.push_back(list.GetNext(at).str());
    return names;
}

Names Scan(const std::string& imagePath, bool gif = false) {
    return Sorted(Listed(imagePath, gif));
}

class ScanFolder : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name :
             {"a.JPG", "b.Jpeg", "c.bmp", "d.PNG", "e.gif", "f.tif", "g", "h.", "x.tar.png",
              ".hidden.jpg", "._IMG_0001.jpg", "with space.jpg", "caf\xC3\xA9.png", "\xFF\xFE.bmp",
              "jpg", ".png", "k.jpg.txt", "l.jpgx", "m.pn"}) {
            ASSERT_TRUE(WriteFile(folder / name, "x")) << name;
        }
        ASSERT_TRUE(WriteFile(folder / "r.png", "x"));
        chmod((folder / "r.png").c_str(), 0444);
        ASSERT_TRUE(std::filesystem::create_directory(folder / "y.jpg"));
        ASSERT_EQ(symlink("a.JPG", (folder / "link.jpg").c_str()), 0);
        ASSERT_EQ(symlink("y.jpg", (folder / "folder_link.png").c_str()), 0);
    }
    std::string Path() const { return folder.Path() + "/"; }
    TempFolder folder;
};

// Hidden files (".hidden.jpg", macOS's "._IMG_0001.jpg", ".png") are left out like hidden folders.
const Names kPictures = {"\xFF\xFE.bmp", "a.JPG",    "b.Jpeg", "c.bmp",          "caf\xC3\xA9.png",
                         "d.PNG",        "link.jpg", "r.png",  "with space.jpg", "x.tar.png"};

TEST_F(ScanFolder, ListsPictureExtensionsOnly) {
    EXPECT_EQ(Scan(Path()), Sorted(kPictures));
}

// Each extension beyond JPEG, BMP and PNG is listed by its own switch only, matched without case.
TEST(ScanFolderKinds, EachSwitchListsItsOwnExtensions) {
    TempFolder only;
    const struct {
        const char* name;
        bool PictureKinds::*listedBy;  // null: always listed
    } files[] = {
        {"a.jpg", nullptr},
        {"b.gif", &PictureKinds::gif},
        {"c.GIF", &PictureKinds::gif},
        {"d.webp", &PictureKinds::webp},
        {"e.WebP", &PictureKinds::webp},
        {"f.heic", &PictureKinds::heif},
        {"g.HEIF", &PictureKinds::heif},
        {"h.avif", &PictureKinds::heif},
        {"i.Avif", &PictureKinds::heif},
    };
    for (const auto& file : files)
        ASSERT_TRUE(WriteFile(only / file.name, "x"));
    // Near misses are never listed.
    for (const char* name : {"j.web", "k.webpx", "l.hei", "m.heics", "n.av1", "o.avi"})
        ASSERT_TRUE(WriteFile(only / name, "x"));
    const PictureKinds settings[] = {
        {},
        {.gif = true},
        {.webp = true},
        {.heif = true},
        {.gif = true, .webp = true, .heif = true},
    };
    for (const PictureKinds& kinds : settings) {
        SCOPED_TRACE(testing::Message()
                     << "gif " << kinds.gif << " webp " << kinds.webp << " heif " << kinds.heif);
        Names expected;
        for (const auto& file : files) {
            if (!file.listedBy || kinds.*file.listedBy)
                expected.push_back(file.name);
        }
        CStringList list;
        ListPictureFiles((only.Path() + "/").c_str(), kinds, list);
        Names names;
        for (POSITION at = list.GetHeadPosition(); at;)
            names.push_back(list.GetNext(at).str());
        EXPECT_EQ(Sorted(names), Sorted(expected));
    }
}

TEST_F(ScanFolder, GifOnlyWhenOn) {
    Names withGif = kPictures;
    withGif.push_back("e.gif");
    EXPECT_EQ(Scan(Path(), true), Sorted(withGif));
}

// Each listed name, appended to the folder text, opens its file.
TEST_F(ScanFolder, NamesOpenTheirFiles) {
    for (const std::string& name : Scan(Path(), true)) {
        int fd = open((Path() + name).c_str(), O_RDONLY);
        EXPECT_GE(fd, 0) << name;
        if (fd >= 0)
            close(fd);
    }
}

// The names keep the order the file search gives (ascending by their upper case), with bytes
// beyond ASCII last; the list does not sort them again.
TEST_F(ScanFolder, KeepsTheFileSearchsOrder) {
    const Names expected = {"a.JPG",     "b.Jpeg",      "c.bmp", "caf\xC3\xA9.png",
                            "d.PNG",     "link.jpg",    "r.png", "with space.jpg",
                            "x.tar.png", "\xFF\xFE.bmp"};
    EXPECT_EQ(Listed(Path()), expected);
}

// A picture name on a FIFO, socket or device, or on a link to nowhere, is not listed: opening
// it could wait for ever or read without end.
TEST_F(ScanFolder, OnlyRegularFilesAreListed) {
    for (const SpecialFileKind& special : kSpecialFiles) {
        SCOPED_TRACE(special.name);
        TempFolder only;
        ASSERT_TRUE(WriteFile(only / "good.bmp", "x"));
        ASSERT_TRUE(MakeSpecialFile(special.kind, only / "special.jpg"));
        EXPECT_EQ(Scan(only.Path() + "/", true), Names{"good.bmp"});
    }
}

TEST_F(ScanFolder, NothingToList) {
    EXPECT_TRUE(Scan("").empty());
    EXPECT_TRUE(Scan(folder / "missing/").empty());
    EXPECT_TRUE(Scan(folder / "c.bmp/").empty());
    EXPECT_TRUE(Scan(folder / "y.jpg/").empty());  // an empty folder
}

// Only a folder that cannot be listed has a reason for its empty list; no folder chosen, an
// empty folder and a prefix of names have none.
TEST_F(ScanFolder, WhyAFolderCannotBeListed) {
    struct Case {
        std::string imagePath;
        bool listable;
    };
    const Case cases[] = {
        {"", true},
        {Path(), true},
        {folder / "y.jpg/", true},
        {folder / "pic", true},
        {folder / "missing/", false},
        {folder / "missing/deeper/", false},
        {folder / "c.bmp/", false},
    };
    for (const Case& c : cases) {
        const std::string problem = FolderListingProblem(c.imagePath.c_str());
        EXPECT_EQ(problem.empty(), c.listable) << c.imagePath << ": " << problem;
    }
}

TEST(ScanFolderText, AFolderWeMayNotReadCannotBeListed) {
    TempFolder root;
    const std::string open = root / "open";
    const std::string locked = root / "locked";
    for (const std::string& path : {open, locked}) {
        ASSERT_TRUE(std::filesystem::create_directory(path));
        ASSERT_TRUE(WriteFile(path + "/a.jpg", "x"));
    }
    ASSERT_EQ(chmod(root.Path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(locked.c_str(), 0311), 0);  // may be entered, not read
    EXPECT_TRUE(HoldsWithoutRoot({root.Path(), open, locked}, [&] {
        return FolderListingProblem((open + "/").c_str()).empty() &&
               !FolderListingProblem((locked + "/").c_str()).empty() && Scan(locked + "/").empty();
    }));
}

// A folder text without its trailing '/' is a prefix: the names in the parent folder that
// begin with it are listed, and their paths (text + name) name no file.
TEST(ScanFolderText, WithoutTrailingSlashIsAPrefix) {
    TempFolder parent;
    ASSERT_TRUE(std::filesystem::create_directory(parent / "pics"));
    ASSERT_TRUE(WriteFile(parent / "pics/inside.jpg", "x"));
    ASSERT_TRUE(WriteFile(parent / "pics1.jpg", "x"));
    ASSERT_TRUE(WriteFile(parent / "pics2.txt", "x"));
    ASSERT_TRUE(WriteFile(parent / "other.jpg", "x"));
    ASSERT_TRUE(std::filesystem::create_directory(parent / "pics3.png"));
    EXPECT_EQ(Scan(parent / "pics"), Names{"pics1.jpg"});
    EXPECT_FALSE(std::filesystem::exists(parent / "picspics1.jpg"));
}

// A folder text far beyond 260 bytes is searched under its full name.
TEST(ScanFolderText, LongFolderText) {
    TempFolder root;
    std::string path = root.Path();
    while (path.size() < 600) {
        path += "/" + std::string(100, 'd');
        ASSERT_TRUE(std::filesystem::create_directory(path));
    }
    ASSERT_TRUE(WriteFile(path + "/deep.png", "x"));
    EXPECT_EQ(Scan(path + "/"), Names{"deep.png"});
}

// The folder comes from the settings file whole: cut at 258 bytes, this 300-byte folder text
// would name its parent folder, and the parent's pictures would be shown.
TEST(ScanFolderText, AFolderFromTheSettingsFileIsListedWhole) {
    TempFolder root;
    const std::string parent = root.Path() + "/" + std::string(257 - root.Path().size() - 1, 'p');
    const std::string folder = parent + "/" + std::string(300 - 258 - 1, 'c') + "/";
    ASSERT_EQ(parent.size() + 1, 258u);
    ASSERT_EQ(folder.size(), 300u);
    ASSERT_TRUE(std::filesystem::create_directories(folder));
    ASSERT_TRUE(WriteFile(parent + "/parent.jpg", "x"));
    ASSERT_TRUE(WriteFile(folder + "child.jpg", "x"));
    ASSERT_TRUE(WriteFile(root / "slidora.ini", "[Slidora]\nImagePath=" + folder + "\n"));
    const SaverSettings settings = ReadSaverSettings((root / "slidora.ini").c_str());
    EXPECT_EQ(settings.imagePath.str(), folder);
    EXPECT_EQ(Scan(settings.imagePath.str()), Names{"child.jpg"});
}

// The walk below a folder, as a list of what it told: each folder searched, and each name.
struct Walk {
    Names folders;
    Names pictures;
    bool whole = false;
};

Walk WalkTree(const std::string& imagePath, const PictureKinds& kinds = {},
              const std::atomic<bool>& cancel = std::atomic<bool>(false),
              const std::function<void()>& afterFolder = nullptr) {
    Walk walk;
    walk.whole = ListPictureTree(imagePath.c_str(), kinds, cancel,
                                 [&](const CString& folder, std::vector<CString>& pictures) {
                                     walk.folders.push_back(folder.str());
                                     for (const CString& name : pictures)
                                         walk.pictures.push_back(name.str());
                                     if (afterFolder)
                                         afterFolder();
                                 });
    return walk;
}

// root
// |-- z.jpg  a.jpg  note.txt  .h.jpg  ._a.jpg  e.gif
// |-- C/            c1.png
// |   `-- deep/     d.bmp
// |       `-- deeper/  e.jpg
// |-- m/            m.jpg  ._m.jpg
// |-- .hidden/      h.jpg
// `-- empty/
class TreeFolder : public testing::Test {
protected:
    void SetUp() override {
        for (const char* folder : {"C/deep/deeper", "m", ".hidden", "empty"})
            ASSERT_TRUE(std::filesystem::create_directories(root / folder));
        for (const char* file :
             {"z.jpg", "a.jpg", "note.txt", ".h.jpg", "._a.jpg", "e.gif", "C/c1.png",
              "C/deep/d.bmp", "C/deep/deeper/e.jpg", "m/m.jpg", "m/._m.jpg", ".hidden/h.jpg"})
            ASSERT_TRUE(WriteFile(root / file, "x")) << file;
    }
    std::string Path() const { return root.Path() + "/"; }
    TempFolder root;
};

// Each folder's pictures in the file search's order, then its sub-folders in that order, each
// with everything below it; hidden folders and files are passed over.
TEST_F(TreeFolder, FolderByFolderDepthFirst) {
    const Walk walk = WalkTree(Path());
    EXPECT_TRUE(walk.whole);
    EXPECT_EQ(walk.folders, (Names{"", "C/", "C/deep/", "C/deep/deeper/", "empty/", "m/"}));
    EXPECT_EQ(walk.pictures, (Names{"a.jpg", "z.jpg", "C/c1.png", "C/deep/d.bmp",
                                    "C/deep/deeper/e.jpg", "m/m.jpg"}));
    // The top folder's part is what ListPictureFiles lists, and every name opens its file.
    EXPECT_EQ(Names(walk.pictures.begin(), walk.pictures.begin() + 2), Listed(Path()));
    for (const std::string& name : walk.pictures)
        EXPECT_TRUE(std::filesystem::is_regular_file(Path() + name)) << name;
}

// A held listing reads no folder until it is released, and a held one that is cancelled ends.
TEST_F(TreeFolder, AHeldListingWaitsForItsRelease) {
    std::atomic<int> folders{0};
    PictureListing listing;
    listing.Start(Path(), PictureKinds{}, [&](const CString&) { ++folders; }, true);
    CStringList found;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(folders.load(), 0);
    EXPECT_FALSE(listing.Take(found));
    EXPECT_TRUE(found.IsEmpty());
    listing.Release();
    listing.WaitUntilDone();
    EXPECT_TRUE(listing.Take(found));
    EXPECT_EQ(found.GetCount(), 6);
    EXPECT_EQ(folders.load(), 6);

    PictureListing cancelled;
    cancelled.Start(Path(), PictureKinds{}, [&](const CString&) { ++folders; }, true);
    cancelled.Cancel();  // its thread ends without reading a folder
}

TEST_F(TreeFolder, TheSwitchesHoldBelowToo) {
    ASSERT_TRUE(WriteFile(root / "m/n.webp", "x"));
    const Walk walk = WalkTree(Path(), PictureKinds{.gif = true, .webp = true});
    EXPECT_EQ(walk.pictures, (Names{"a.jpg", "e.gif", "z.jpg", "C/c1.png", "C/deep/d.bmp",
                                    "C/deep/deeper/e.jpg", "m/m.jpg", "m/n.webp"}));
}

// Links to folders are followed, but each folder is searched once: a link back up, or a second
// way to a folder, ends there.
TEST_F(TreeFolder, EachFolderOnceHoweverManyLinksLeadThere) {
    TempFolder outside;
    ASSERT_TRUE(WriteFile(outside / "o.jpg", "x"));
    ASSERT_EQ(symlink(root.Path().c_str(), (root / "C/deep/up").c_str()), 0);
    ASSERT_EQ(symlink("../C", (root / "m/again").c_str()), 0);
    ASSERT_EQ(symlink(outside.Path().c_str(), (root / "out").c_str()), 0);
    ASSERT_EQ(symlink("nowhere", (root / "m/broken").c_str()), 0);
    const Walk walk = WalkTree(Path());
    EXPECT_TRUE(walk.whole);
    EXPECT_EQ(walk.folders, (Names{"", "C/", "C/deep/", "C/deep/deeper/", "empty/", "m/", "out/"}));
    EXPECT_EQ(walk.pictures, (Names{"a.jpg", "z.jpg", "C/c1.png", "C/deep/d.bmp",
                                    "C/deep/deeper/e.jpg", "m/m.jpg", "out/o.jpg"}));
}

// A folder that may not be read gives nothing, and the walk goes on past it.
TEST_F(TreeFolder, AFolderWeMayNotReadGivesNothing) {
    ASSERT_TRUE(std::filesystem::create_directory(root / "locked"));
    ASSERT_TRUE(WriteFile(root / "locked/l.jpg", "x"));
    ASSERT_EQ(chmod(root.Path().c_str(), 0755), 0);
    ASSERT_EQ(chmod((root / "locked").c_str(), 0311), 0);  // may be entered, not read
    EXPECT_TRUE(HoldsWithoutRoot({root.Path(), root / "locked"}, [&] {
        const Walk walk = WalkTree(Path());
        return walk.whole &&
               walk.pictures ==
                   Names{"a.jpg",  "z.jpg", "C/c1.png", "C/deep/d.bmp", "C/deep/deeper/e.jpg",
                         "m/m.jpg"};
    }));
}

TEST_F(TreeFolder, CancelledBeforeTheNextFolder) {
    std::atomic<bool> cancel(false);
    const Walk walk = WalkTree(Path(), {}, cancel, [&] { cancel = true; });
    EXPECT_FALSE(walk.whole);
    EXPECT_EQ(walk.folders, Names{""});
    EXPECT_EQ(walk.pictures, (Names{"a.jpg", "z.jpg"}));
}

TEST(TreeText, NothingToWalk) {
    TempFolder root;
    for (const std::string& imagePath : {std::string(), root / "missing/"}) {
        const Walk walk = WalkTree(imagePath);
        EXPECT_TRUE(walk.whole) << imagePath;
        EXPECT_TRUE(walk.pictures.empty()) << imagePath;
    }
}

}  // namespace
