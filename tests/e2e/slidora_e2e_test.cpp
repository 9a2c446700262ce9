// The real program on a real X server (a private Xvfb): what it paints, read back from screenshots
// of the whole screen, and how it reacts to input made with xdotool, full screen and as a preview
// inside a window of another program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "codecs/codec_fixtures.h"
#include "codecs/photo_fixtures.h"
#include "imagelib/codecs/jpeg_image.h"
#include "support/child_process.h"
#include "support/exif_block.h"
#include "support/picture_files.h"
#include "support/picture_tree.h"
#include "support/program_copy.h"
#include "support/screenshot.h"
#include "support/skip.h"
#include "support/special_files.h"
#include "support/temp_folder.h"

namespace {

using namespace std::chrono_literals;

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
// BGColor=402000 (the digits read blue, green, red).
constexpr COLORREF kBackground = RGB(0x00, 0x20, 0x40);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 200, 0);
constexpr COLORREF kBlue = RGB(30, 60, 250);
// How long the program may take to show something, or to end after the input that ends it.
constexpr auto kAppears = 15s;
constexpr auto kEnds = 10s;
// How long a program that should keep running is watched.
constexpr auto kKeepsRunning = 1500ms;

class SlidoraOnX : public testing::Test {
protected:
    void SetUp() override {
        xdotool = FindProgram("xdotool");
        import = FindProgram("import");
        if (xdotool.empty() || import.empty())
            SLIDORA_SKIP() << "xdotool or ImageMagick's import is not installed";
        if (!StartServer())
            SLIDORA_SKIP() << "no X server to run on";
        CopyBuiltProgram(Program());
        std::filesystem::create_directory(Pictures());
    }

    virtual bool StartServer() { return server.Start(screenWidth, screenHeight); }

    std::string Program() const { return folder / "slidora"; }
    std::string Pictures() const { return folder / "pictures"; }
    // The texts as written (no catalogue for C.UTF-8), unless `more` names another locale.
    std::vector<std::string> Env(const std::vector<std::string>& more = {}) const {
        std::vector<std::string> add = {"DISPLAY=" + server.Display(), "LANG=C.UTF-8"};
        add.insert(add.end(), more.begin(), more.end());
        return EnvironmentWith(
            add, {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "LANGUAGE", "LC_ALL", "LC_MESSAGES"});
    }

    void AddPicture(const std::string& name, int width, int height, COLORREF color,
                    int depth = 24) {
        ASSERT_TRUE(WriteSolidBmp(Pictures() + "/" + name, width, height, color, depth));
    }
    // `more` are further lines of the section.
    void WriteSettings(int waitSec, int dispMode, const std::string& more = "",
                       int dispTurn = 0) {
        char text[512];
        std::snprintf(text, sizeof text,
                      "[Slidora]\nImagePath=%s/\nWaitSec=%d\nDispMode=%d\nDispTurn=%d\n"
                      "BGColor=%06X\n",
                      Pictures().c_str(), waitSec, dispMode, dispTurn, kBackground);
        ASSERT_TRUE(WriteFile(folder / "slidora.ini", text + more));
    }
    void StartSlidora(const std::vector<std::string>& args,
                      const std::vector<std::string>& extraEnv = {}) {
        std::vector<std::string> argv = {Program()};
        argv.insert(argv.end(), args.begin(), args.end());
        ASSERT_TRUE(slidora.Start(argv, Env(extraEnv)));
    }

    // Runs one of the X tools to its end; true when it succeeded.
    bool Run(std::vector<std::string> args) {
        ChildProcess tool;
        return tool.Start(args, Env()) && tool.WaitExit(kEnds) == 0;
    }
    bool Xdotool(std::vector<std::string> args) {
        args.insert(args.begin(), xdotool);
        return Run(args);
    }
    Screenshot Shoot() {
        Screenshot shot;
        const std::string path = folder / "screen.rgb";
        if (!Run({import, "-window", "root", "-depth", "8", "rgb:" + path}))
            return shot;
        shot.width = screenWidth;
        shot.height = screenHeight;
        shot.rgb = ReadFile(path).value_or("");
        return shot;
    }
    // Screenshots until one shows `color` at (x, y); that one, or an invalid one on time-out.
    Screenshot WaitForColor(int x, int y, COLORREF color) {
        Screenshot shot;
        const bool seen = PollUntil(
            [&] {
                shot = Shoot();
                return shot.Valid() && shot.At(x, y) == color;
            },
            kAppears);
        return seen ? shot : Screenshot{};
    }

    // A window of another program for the preview to live in, of the screen's depth or of
    // `depth` bits, whose owner takes its clicks and keys when `input` is set; its id, or 0.
    std::uint32_t OpenParentWindow(int x, int y, int width, int height, int depth = 0,
                                   bool input = false) {
        int fds[2];
        if (pipe(fds) != 0)
            return 0;
        std::vector<std::string> args = {X_PARENT_WINDOW, std::to_string(x), std::to_string(y),
                                         std::to_string(width), std::to_string(height)};
        if (depth || input)
            args.push_back(std::to_string(depth));
        if (input)
            args.push_back("input");
        const bool started = parent.Start(args, Env(), fds[1]);
        close(fds[1]);
        if (parentOut != -1)
            close(parentOut);
        parentOut = fds[0];
        std::optional<std::string> line;
        if (started)
            line = ReadLine(parentOut, kAppears);
        return line ? static_cast<std::uint32_t>(std::stoul(*line)) : 0;
    }
    // The parent window's owner clears and paints its whole window, as a settings program paints
    // its preview pane; true once that is done.
    bool RepaintParentWindow() {
        parent.Signal(SIGUSR1);
        return ReadLine(parentOut, kEnds) == "repainted";
    }

    void TearDown() override {
        if (parentOut != -1)
            close(parentOut);
    }

    bool KeepsRunning() {
        return !PollUntil([&] { return !slidora.Running(); }, kKeepsRunning);
    }

    int screenWidth = kScreenWidth;
    int screenHeight = kScreenHeight;
    PrivateXServer server;
    TempFolder folder;
    ChildProcess slidora;
    ChildProcess parent;
    int parentOut = -1;  // what the parent window's program prints
    std::string xdotool;
    std::string import;
};

// The window a picture is drawn in, in screen coordinates.
struct Area {
    int left, top, width, height;
    bool Contains(int x, int y) const {
        return x >= left && y >= top && x < left + width && y < top + height;
    }
};
constexpr Area kScreen{0, 0, kScreenWidth, kScreenHeight};

// Every corner of a w x h picture at (x, y) of the window in the picture's colour, the pixels of
// the window beside each corner in the background's.
void ExpectPictureAt(const Screenshot& shot, const Area& window, int x, int y, int w, int h,
                     COLORREF color) {
    ASSERT_TRUE(shot.Valid());
    const int left = window.left + x, top = window.top + y;
    const int right = left + w - 1, bottom = top + h - 1;
    for (auto [px, py] : {std::pair{left, top}, {right, top}, {left, bottom}, {right, bottom}})
        EXPECT_EQ(shot.At(px, py), color) << px << "," << py;
    for (auto [px, py] : {std::pair{left - 1, top},
                          {right + 1, top},
                          {left, top - 1},
                          {right, bottom + 1},
                          {left - 1, bottom}}) {
        if (window.Contains(px, py)) {
            EXPECT_EQ(shot.At(px, py), kBackground) << px << "," << py;
        }
    }
}

TEST_F(SlidoraOnX, RunModeShowsEachPictureCentredInTurn) {
    AddPicture("a.bmp", 200, 100, kRed);
    AddPicture("b.bmp", 300, 150, kGreen, 8);
    WriteSettings(1, 0);
    StartSlidora({"/s"});
    Screenshot first;
    ASSERT_TRUE(PollUntil(
        [&] {
            first = Shoot();
            return first.Valid() && (first.At(512, 384) == kRed || first.At(512, 384) == kGreen);
        },
        kAppears));
    const bool redFirst = first.At(512, 384) == kRed;
    EXPECT_EQ(first.At(0, 0), kBackground);
    EXPECT_EQ(first.At(1023, 767), kBackground);
    if (redFirst) {
        ExpectPictureAt(first, kScreen, 412, 334, 200, 100, kRed);
    } else {
        ExpectPictureAt(first, kScreen, 362, 309, 300, 150, kGreen);
    }
    // After WaitSec the other one.
    const Screenshot second = WaitForColor(512, 384, redFirst ? kGreen : kRed);
    if (redFirst) {
        ExpectPictureAt(second, kScreen, 362, 309, 300, 150, kGreen);
    } else {
        ExpectPictureAt(second, kScreen, 412, 334, 200, 100, kRed);
    }
    EXPECT_TRUE(slidora.Running());
}

TEST_F(SlidoraOnX, RunModeAtTheTopLeftCorner) {
    AddPicture("a.bmp", 120, 90, kBlue);
    WriteSettings(30, 2);
    StartSlidora({"-S"});
    const Screenshot shot = WaitForColor(0, 0, kBlue);
    ExpectPictureAt(shot, kScreen, 0, 0, 120, 90, kBlue);
    EXPECT_EQ(shot.At(512, 384), kBackground);
}

// Each of these ends the show; the mouse's first report, made when the window appears under it,
// does not.
TEST_F(SlidoraOnX, RunModeEndsAtTheFirstKeyClickOrMove) {
    const std::vector<std::pair<const char*, std::vector<std::string>>> inputs = {
        {"key", {"key", "a"}},
        {"click", {"click", "1"}},
        {"right click", {"click", "3"}},
        {"one-pixel move", {"mousemove_relative", "--", "1", "0"}},
    };
    AddPicture("a.bmp", 64, 64, kRed);
    WriteSettings(30, 0);
    for (const auto& [name, input] : inputs) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Xdotool({"mousemove", "300", "300"}));
        StartSlidora({"/s"});
        ASSERT_TRUE(WaitForColor(512, 384, kRed).Valid());
        EXPECT_TRUE(KeepsRunning());
        ASSERT_TRUE(Xdotool(input));
        EXPECT_EQ(slidora.WaitExit(kEnds), 0);
        slidora.Kill();
    }
}

// A key pressed while a 50-megapixel picture is still being read ends the show: the window shows
// the background meanwhile and answers input, since the picture is decoded on another thread.
TEST_F(SlidoraOnX, AKeyDuringALongDecodeEndsTheShow) {
    JpegPicture huge;
    huge.width = 8660;
    huge.height = 5774;
    ASSERT_TRUE(WriteJpeg(Pictures() + "/huge.jpg", huge));
    WriteSettings(30, 0);
    StartSlidora({"/s"});
    ASSERT_TRUE(WaitForColor(512, 384, kBackground).Valid());
    ASSERT_TRUE(Xdotool({"key", "a"}));
    EXPECT_EQ(slidora.WaitExit(kEnds), 0);
}

// A FIFO among the pictures, and a picture that turns into one during the show, hold nothing up:
// the good pictures show, the FIFO's turn shows the background alone, and a key still ends the
// show.
TEST_F(SlidoraOnX, AFifoAmongThePicturesBlocksNothing) {
    ASSERT_TRUE(MakeSpecialFile(SpecialFile::Fifo, Pictures() + "/c.bmp"));
    AddPicture("a.bmp", 200, 100, kRed);
    AddPicture("b.bmp", 300, 150, kGreen);
    WriteSettings(1, 0);
    ASSERT_TRUE(Xdotool({"mousemove", "300", "300"}));
    StartSlidora({"/s"});
    ASSERT_TRUE(WaitForColor(512, 384, kRed).Valid());
    ASSERT_TRUE(std::filesystem::remove(Pictures() + "/a.bmp"));
    ASSERT_TRUE(MakeSpecialFile(SpecialFile::Fifo, Pictures() + "/a.bmp"));
    ASSERT_TRUE(WaitForColor(512, 384, kBackground).Valid());
    ASSERT_TRUE(WaitForColor(512, 384, kGreen).Valid());
    ASSERT_TRUE(Xdotool({"key", "a"}));
    EXPECT_EQ(slidora.WaitExit(kEnds), 0);
}

// A 640 x 480 picture in a 152 x 112 window is drawn 149 x 112, one pixel in from the left.
TEST_F(SlidoraOnX, PreviewIsFittedAndIgnoresKeysAndClicksButNotAlt) {
    AddPicture("a.bmp", 640, 480, kBlue, 8);
    WriteSettings(30, 0);
    const std::uint32_t id = OpenParentWindow(100, 80, 152, 112);
    ASSERT_NE(id, 0u);
    StartSlidora({"/p", std::to_string(id)});
    const Screenshot shot = WaitForColor(100 + 75, 80 + 56, kBlue);
    ExpectPictureAt(shot, Area{100, 80, 152, 112}, 1, 0, 149, 112, kBlue);
    EXPECT_EQ(shot.At(100, 80 + 50), kBackground);
    EXPECT_EQ(shot.At(100 + 151, 80 + 111), kBackground);
    ASSERT_TRUE(Xdotool({"mousemove", "150", "130"}));
    ASSERT_TRUE(Xdotool({"click", "1"}));
    ASSERT_TRUE(Xdotool({"key", "a"}));
    ASSERT_TRUE(Xdotool({"mousemove_relative", "--", "5", "3"}));
    EXPECT_TRUE(KeepsRunning());
    ASSERT_TRUE(Xdotool({"key", "alt+a"}));
    EXPECT_EQ(slidora.WaitExit(kEnds), 0);
}

TEST_F(SlidoraOnX, PreviewEndsWithItsParentWindow) {
    AddPicture("a.bmp", 100, 50, kRed);
    WriteSettings(30, 0);
    const std::uint32_t id = OpenParentWindow(10, 10, 152, 112);
    ASSERT_NE(id, 0u);
    StartSlidora({"/p", std::to_string(id)});
    // 100 x 50 is enlarged to 152 x 76, 18 pixels down.
    const Screenshot shot = WaitForColor(10 + 76, 10 + 56, kRed);
    ExpectPictureAt(shot, Area{10, 10, 152, 112}, 0, 18, 152, 76, kRed);
    parent.Kill();
    EXPECT_EQ(slidora.WaitExit(kEnds), 0);
}

TEST_F(SlidoraOnX, APreviewHandleThatNamesNoWindowEndsAtOnceWithAFailure) {
    WriteSettings(30, 0);
    StartSlidora({"/p", "12345"});
    const std::optional<int> code = slidora.WaitExit(kEnds);
    ASSERT_TRUE(code.has_value());
    EXPECT_NE(*code, 0);
}

// Without pictures the message says that the folder has none to show, centred by the width of its
// glyphs (21 full-width characters of 24 pixels: from 260 to 764) on the line of 375, and nothing
// changes afterwards: no timer runs.
TEST_F(SlidoraOnX, WithoutPicturesTheMessageIsShownAndNothingChanges) {
    WriteSettings(1, 0);
    StartSlidora({"/s"});
    Screenshot shot;
    ASSERT_TRUE(PollUntil(
        [&] {
            shot = Shoot();
            return shot.Valid() && shot.BrightIn(250, 375, 1024, 420);
        },
        kAppears));
    EXPECT_EQ(shot.At(0, 0), kBackground);
    // The glyphs start where the width puts them, end as far from the right edge, and stay on
    // the message's line.
    EXPECT_TRUE(shot.BrightIn(260, 375, 286, 405));
    EXPECT_TRUE(shot.BrightIn(738, 375, 764, 405));
    EXPECT_FALSE(shot.BrightIn(0, 0, 1024, 372));
    EXPECT_FALSE(shot.BrightIn(0, 372, 258, 768));
    EXPECT_FALSE(shot.BrightIn(766, 372, 1024, 768));
    EXPECT_FALSE(shot.BrightIn(0, 415, 1024, 768));
    // Two WaitSec later the screen is as it was.
    EXPECT_TRUE(KeepsRunning());
    EXPECT_TRUE(KeepsRunning());
    EXPECT_EQ(Shoot().rgb, shot.rgb);
}

// Hack mode: the show in a window of another program, as XScreenSaver's daemon
// and settings window run a saver. The settings come from the command line only.
std::vector<std::string> HackSettings(const std::string& folder, const char* placement) {
    return {"--folder",    folder,    "--wait",       "30",
            "--placement", placement, "--background", "#002040"};  // kBackground in web order
}

// As a preview pane's saver: fitted like /p, but no input ends it (not even Alt, which ends
// /p), it follows the window's size and it ends with the window.
TEST_F(SlidoraOnX, WindowIdDrawsFittedIgnoresInputFollowsTheSizeAndEndsWithTheWindow) {
    AddPicture("a.bmp", 640, 480, kBlue, 8);
    const std::uint32_t id = OpenParentWindow(100, 80, 152, 112);
    ASSERT_NE(id, 0u);
    std::vector<std::string> args = {"--window-id", std::to_string(id)};
    for (const std::string& a : HackSettings(Pictures(), "centre"))
        args.push_back(a);
    StartSlidora(args);
    const Screenshot shot = WaitForColor(100 + 75, 80 + 56, kBlue);
    ExpectPictureAt(shot, Area{100, 80, 152, 112}, 1, 0, 149, 112, kBlue);
    EXPECT_EQ(shot.At(100, 80 + 50), kBackground);
    for (const std::vector<std::string>& input :
         {std::vector<std::string>{"mousemove", "150", "130"},
          {"click", "1"},
          {"click", "3"},
          {"key", "a"},
          {"key", "alt+a"},
          {"mousemove_relative", "--", "5", "3"}}) {
        ASSERT_TRUE(Xdotool(input));
    }
    EXPECT_TRUE(KeepsRunning());
    // 300 x 112: the same 149 x 112, now in the middle.
    ASSERT_TRUE(Xdotool({"windowsize", std::to_string(id), "300", "112"}));
    const Screenshot wider = WaitForColor(100 + 75 + 148, 80 + 56, kBlue);
    ExpectPictureAt(wider, Area{100, 80, 300, 112}, 75, 0, 149, 112, kBlue);
    EXPECT_EQ(wider.At(100 + 74, 80 + 56), kBackground);
    EXPECT_EQ(wider.At(100 + 299, 80 + 56), kBackground);
    parent.Kill();
    EXPECT_EQ(slidora.WaitExit(kEnds), 0);
}

// A settings program that takes clicks and keys on its preview pane still gets them while the
// show draws into the pane: the show's window over the pane selects no input, so each press
// passes on to the pane's owner (a window selecting presses would take them for itself).
TEST_F(SlidoraOnX, WindowIdLeavesClicksAndKeysToTheWindowsOwner) {
    AddPicture("a.bmp", 640, 480, kBlue, 8);
    const std::uint32_t id = OpenParentWindow(100, 80, 152, 112, 0, true);
    ASSERT_NE(id, 0u);
    std::vector<std::string> args = {"--window-id", std::to_string(id)};
    for (const std::string& a : HackSettings(Pictures(), "centre"))
        args.push_back(a);
    StartSlidora(args);
    ASSERT_TRUE(WaitForColor(100 + 75, 80 + 56, kBlue).Valid());
    ASSERT_TRUE(Xdotool({"mousemove", "175", "136"}));
    ASSERT_TRUE(Xdotool({"click", "1"}));
    EXPECT_EQ(ReadLine(parentOut, kEnds), "button 1");
    ASSERT_TRUE(Xdotool({"click", "3"}));
    EXPECT_EQ(ReadLine(parentOut, kEnds), "button 3");
    ASSERT_TRUE(Xdotool({"key", "a"}));
    const std::optional<std::string> key = ReadLine(parentOut, kEnds);
    EXPECT_TRUE(key && key->starts_with("key ")) << key.value_or("(nothing)");
    EXPECT_TRUE(KeepsRunning());
    parent.Kill();
    EXPECT_EQ(slidora.WaitExit(kEnds), 0);
}

// As the daemon runs it: into $XSCREENSAVER_WINDOW, not the root window, the picture at its own
// size and place as full screen on a screen of that window's size; input does not end it.
TEST_F(SlidoraOnX, RootDrawsIntoTheDaemonsWindowAsFullScreen) {
    AddPicture("a.bmp", 120, 90, kRed);
    const std::uint32_t id = OpenParentWindow(200, 100, 400, 300);
    ASSERT_NE(id, 0u);
    const Screenshot before = Shoot();
    ASSERT_TRUE(before.Valid());
    std::vector<std::string> args = {"--root"};
    for (const std::string& a : HackSettings(Pictures(), "centre"))
        args.push_back(a);
    StartSlidora(args, {"XSCREENSAVER_WINDOW=0x" + [&] {
                     char hex[16];
                     std::snprintf(hex, sizeof hex, "%x", id);
                     return std::string(hex);
                 }()});
    // Centred in 400 x 300: at (140, 105) of the window.
    const Screenshot shot = WaitForColor(200 + 200, 100 + 150, kRed);
    const Area window{200, 100, 400, 300};
    ExpectPictureAt(shot, window, 140, 105, 120, 90, kRed);
    EXPECT_EQ(shot.At(200, 100), kBackground);
    EXPECT_EQ(shot.At(599, 399), kBackground);
    // Outside the window the screen is as it was.
    for (auto [x, y] : {std::pair{0, 0}, {199, 250}, {600, 250}, {400, 99}, {400, 400}})
        EXPECT_EQ(shot.At(x, y), before.At(x, y)) << x << "," << y;
    ASSERT_TRUE(Xdotool({"mousemove", "400", "250"}));
    ASSERT_TRUE(Xdotool({"click", "1"}));
    ASSERT_TRUE(Xdotool({"key", "a"}));
    ASSERT_TRUE(Xdotool({"mousemove_relative", "--", "7", "7"}));
    EXPECT_TRUE(KeepsRunning());
    slidora.Signal(SIGTERM);
    EXPECT_EQ(slidora.WaitExit(kEnds), 0);
}

// The window belongs to another program that paints it when it likes (a settings program's
// preview pane, a daemon's window): its painting never reaches the picture, and the show draws in
// a window of 32 bits (an ARGB visual) as in one of the screen's 24. A picture of 200 x 50 shows in
// the middle of a 400 x 300 window both fitted (400 x 100) and at its own size.
TEST_F(SlidoraOnX, HackKeepsItsPictureWhileTheWindowsOwnerPaintsIt) {
    struct Case {
        const char* name;
        int depth;
        bool root;  // --root with $XSCREENSAVER_WINDOW, else --window-id
    };
    const Case cases[] = {{"--window-id, 24 bits", 24, false},
                          {"--window-id, 32 bits", 32, false},
                          {"--root, 24 bits", 24, true},
                          {"--root, 32 bits", 32, true}};
    constexpr COLORREF kMagenta = RGB(255, 0, 255);  // the owner's colour
    const Area window{200, 100, 400, 300};
    AddPicture("a.bmp", 200, 50, kRed);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint32_t id =
            OpenParentWindow(window.left, window.top, window.width, window.height, c.depth);
        ASSERT_NE(id, 0u);
        std::vector<std::string> args = {c.root ? "--root" : "--window-id"};
        std::vector<std::string> env;
        if (c.root) {
            env.push_back("XSCREENSAVER_WINDOW=" + std::to_string(id));
        } else {
            args.push_back(std::to_string(id));
        }
        for (const std::string& a : HackSettings(Pictures(), "centre"))
            args.push_back(a);
        StartSlidora(args, env);
        ASSERT_TRUE(WaitForColor(400, 250, kRed).Valid());
        ASSERT_TRUE(RepaintParentWindow());
        const Screenshot shot = Shoot();
        ASSERT_TRUE(shot.Valid());
        EXPECT_EQ(shot.At(400, 250), kRed);
        EXPECT_EQ(shot.At(window.left, window.top), kBackground);
        int owners = 0;
        for (int y = window.top; y < window.top + window.height; ++y) {
            for (int x = window.left; x < window.left + window.width; ++x)
                owners += shot.At(x, y) == kMagenta ? 1 : 0;
        }
        EXPECT_EQ(owners, 0);
        slidora.Signal(SIGTERM);
        EXPECT_EQ(slidora.WaitExit(kEnds), 0);
    }
}

// SIGTERM, SIGINT and SIGHUP end the hack with exit code 0, also while a picture is being read:
// here the picture is a FIFO whose writer never finishes, so the read would never end.
TEST_F(SlidoraOnX, QuitSignalsEndTheHackAlsoInTheMiddleOfAPicture) {
    const std::uint32_t id = OpenParentWindow(0, 0, 200, 150);
    ASSERT_NE(id, 0u);
    // A photograph-sized JPEG takes long enough to decode and quantise that the signals arrive
    // while the first picture is still being read: the window shows nothing but the background.
    ASSERT_TRUE(WriteSolidJpeg(Pictures() + "/a.jpg", 6000, 4000));
    std::vector<std::string> args = {"--window-id", std::to_string(id)};
    for (const std::string& a : HackSettings(Pictures(), "centre"))
        args.push_back(a);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        StartSlidora(args);
        // The sign of life: the background, above the band the fitted picture will cover.
        ASSERT_TRUE(WaitForColor(100, 2, kBackground).Valid());
        slidora.Signal(signal);
        EXPECT_EQ(slidora.WaitExit(kEnds), 0);
        slidora.Kill();
    }
}

// As an idle watcher starts it (xss-lock -- slidora --full-screen --folder ...): the show of /s,
// with no settings file at all.
TEST_F(SlidoraOnX, FullScreenWithSettingsFromTheCommandLine) {
    AddPicture("a.bmp", 200, 100, kGreen);
    std::vector<std::string> args = {"--full-screen"};
    for (const std::string& a : HackSettings(Pictures(), "corner"))
        args.push_back(a);
    ASSERT_TRUE(Xdotool({"mousemove", "300", "300"}));
    StartSlidora(args);
    const Screenshot shot = WaitForColor(0, 0, kGreen);
    ExpectPictureAt(shot, kScreen, 0, 0, 200, 100, kGreen);
    EXPECT_EQ(shot.At(512, 384), kBackground);
    EXPECT_FALSE(std::filesystem::exists(folder / "slidora.ini"));
    ASSERT_TRUE(Xdotool({"key", "a"}));
    EXPECT_EQ(slidora.WaitExit(kEnds), 0);
}

// With --resume each run begins with the picture after the one the last run showed, in the
// folder's order; the place is kept under XDG_STATE_HOME.
TEST_F(SlidoraOnX, EachRunWithResumeBeginsAfterTheLastPictureShown) {
    AddPicture("a.bmp", 200, 100, kRed);
    AddPicture("b.bmp", 200, 100, kGreen);
    AddPicture("c.bmp", 200, 100, kBlue);
    std::vector<std::string> args = {"--full-screen", "--resume"};
    for (const std::string& a : HackSettings(Pictures(), "centre"))
        args.push_back(a);
    const std::string state = "XDG_STATE_HOME=" + folder / "state";
    ASSERT_TRUE(Xdotool({"mousemove", "300", "300"}));
    for (const COLORREF color : {kRed, kGreen, kBlue, kRed}) {
        SCOPED_TRACE(color);
        StartSlidora(args, {state});
        const Screenshot shot = WaitForColor(512, 384, color);
        ASSERT_TRUE(shot.Valid());
        ExpectPictureAt(shot, kScreen, 412, 334, 200, 100, color);
        ASSERT_TRUE(Xdotool({"key", "a"}));
        EXPECT_EQ(slidora.WaitExit(kEnds), 0);
    }
    EXPECT_FALSE(std::filesystem::is_empty(folder / "state/slidora"));
}

// SubFolders from the settings file and --subfolders from the command line, in every mode: the
// only picture lies two folders down, and it shows.
TEST_F(SlidoraOnX, APictureInASubSubFolderShowsInEveryMode) {
    enum Kind { kRunMode, kFullScreen, kRoot, kPreviewMode, kWindowId };
    struct Case {
        const char* name;
        Kind kind;
    };
    const Case cases[] = {{"/s, SubFolders=1", kRunMode},
                          {"--full-screen --subfolders", kFullScreen},
                          {"--root --subfolders", kRoot},
                          {"/p, SubFolders=1", kPreviewMode},
                          {"--window-id --subfolders", kWindowId}};
    ASSERT_TRUE(std::filesystem::create_directories(Pictures() + "/a/b"));
    AddPicture("a/b/x.bmp", 120, 90, kRed);
    WriteSettings(30, 0, "SubFolders=1\n");
    const Area pane{100, 80, 152, 112};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool inPane = c.kind == kRoot || c.kind == kPreviewMode || c.kind == kWindowId;
        std::uint32_t id = 0;
        if (inPane) {
            id = OpenParentWindow(pane.left, pane.top, pane.width, pane.height);
            ASSERT_NE(id, 0u);
        }
        std::vector<std::string> args;
        std::vector<std::string> env;
        switch (c.kind) {
            case kRunMode:
                args = {"/s"};
                break;
            case kPreviewMode:
                args = {"/p", std::to_string(id)};
                break;
            case kFullScreen:
                args = {"--full-screen"};
                break;
            case kRoot:
                args = {"--root"};
                env = {"XSCREENSAVER_WINDOW=" + std::to_string(id)};
                break;
            case kWindowId:
                args = {"--window-id", std::to_string(id)};
                break;
        }
        if (c.kind == kFullScreen || c.kind == kRoot || c.kind == kWindowId) {
            for (const std::string& a : HackSettings(Pictures(), "centre"))
                args.push_back(a);
            args.push_back("--subfolders");
        }
        StartSlidora(args, env);
        if (inPane) {
            // Centred, fitted or at its own size, the picture covers the pane's middle.
            const Screenshot shot = WaitForColor(pane.left + 76, pane.top + 56, kRed);
            ASSERT_TRUE(shot.Valid());
            EXPECT_EQ(shot.At(pane.left, pane.top), kBackground);
        } else {
            const Screenshot shot = WaitForColor(512, 384, kRed);
            ExpectPictureAt(shot, kScreen, 452, 339, 120, 90, kRed);
        }
        slidora.Kill();
        parent.Kill();
    }
}

// On a slow file system (every folder read, look-up and open below the pictures 50 ms late, as a
// network share may be) the tree of a few hundred pictures is listed while the show runs: its
// pictures come one an interval while the walk goes on, and a key ends the show before the walk
// could have ended. The walk's calls are logged as they are delayed, so the log tells where the
// walk had got to when the show ended: not to its last folder. With Resume, after a run on the
// ordinary file system has left the memory (the folder order's list, the random order's deck),
// the show goes on from the memory likewise: in the folder's order, picture after picture.
TEST_F(SlidoraOnX, OnASlowFileSystemPicturesComeAndAKeyEndsTheShowWhileTheTreeIsListed) {
    const PictureTree tree{.groups = 8, .foldersPerGroup = 7, .picturesPerFolder = 5};
    ASSERT_TRUE(tree.Write(Pictures()));
    // The tree's pictures are written, and listed, in the order of their colours.
    const auto indexOf = [](COLORREF c) { return GetRValue(c) - 0x40 + 192 * (GetGValue(c) - 0x40); };
    struct Case {
        const char* name;
        bool random;
        const char* kept;  // with Resume: the memory's file the run before leaves; null without
    };
    const Case cases[] = {
        {"the folder's order", false, nullptr},
        {"Resume, the folder's order", false, ".list"},
        {"Resume, random", true, ".deck"},
    };
    const char* asan = std::getenv("ASAN_OPTIONS");
    ASSERT_TRUE(Xdotool({"mousemove", "300", "300"}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettings(1, 0, c.kept ? "SubFolders=1\nResume=1\n" : "SubFolders=1\n", c.random ? 1 : 0);
        const std::string state = folder / (std::string("state-") + (c.kept ? c.kept + 1 : ""));
        if (c.kept) {
            StartSlidora({"/s"}, {"XDG_STATE_HOME=" + state});
            ASSERT_TRUE(PollUntil(
                [&] {
                    std::error_code error;
                    for (const auto& entry :
                         std::filesystem::directory_iterator(state + "/slidora", error)) {
                        if (entry.path().extension() == c.kept)
                            return true;
                    }
                    return false;
                },
                kAppears));
            ASSERT_TRUE(Xdotool({"key", "a"}));
            ASSERT_EQ(slidora.WaitExit(kEnds), 0);
        }
        const std::string log = folder / "slow.log";
        std::filesystem::remove(log);
        StartSlidora({"/s"},
                     {"LD_PRELOAD=" SLIDORA_SLOW_FILE_SYSTEM, "SLIDORA_SLOW_PREFIX=" + Pictures(),
                      "SLIDORA_SLOW_MS=50", "SLIDORA_SLOW_LOG=" + log, "XDG_STATE_HOME=" + state,
                      // The sanitizers' runtime would otherwise insist on coming first.
                      std::string("ASAN_OPTIONS=") + (asan ? asan : "") +
                          ":verify_asan_link_order=0"});
        // The first picture and three after it, each told by its colour.
        std::vector<COLORREF> shown;
        PollUntil(
            [&] {
                const Screenshot shot = Shoot();
                if (shot.Valid() && PictureTree::IsPictureColor(shot.At(512, 384)) &&
                    (shown.empty() || shown.back() != shot.At(512, 384)))
                    shown.push_back(shot.At(512, 384));
                return shown.size() >= 4;
            },
            2 * kAppears);
        ASSERT_GE(shown.size(), 4u);
        if (!c.kept) {
            EXPECT_EQ(shown.front(), PictureTree::ColorOf(0));
        }
        for (std::size_t i = 1; !c.random && i < shown.size(); ++i)
            EXPECT_EQ(indexOf(shown[i]), indexOf(shown[i - 1]) + 1) << i;
        ASSERT_TRUE(Xdotool({"key", "a"}));
        EXPECT_EQ(slidora.WaitExit(kEnds), 0);

        const std::string calls = ReadFile(log).value_or("");
        const std::string root = Pictures() + "/";
        // The walk's look-ups and reads of the folders and the reader's opens were delayed
        // (readdir names the folder as the system does, without the slash) ...
        const std::string group = root + PictureTree::GroupFolder(0);
        for (const std::string& call : {"stat " + group, "opendir " + group,
                                        "readdir " + group.substr(0, group.size() - 1)})
            EXPECT_NE(calls.find(call + "\n"), std::string::npos) << call;
        EXPECT_NE(calls.find("open " + (c.kept ? root : group + PictureTree::PictureName(0))),
                  std::string::npos);
        // ... and the walk had not got to its last folder.
        EXPECT_EQ(calls.find("opendir " + root + PictureTree::FolderBelow(7, 6)),
                  std::string::npos);
    }
}

TEST_F(SlidoraOnX, HackWindowsThatDoNotExistEndWithAFailure) {
    for (const std::vector<std::string>& env :
         {std::vector<std::string>{"XSCREENSAVER_WINDOW=12345"},
          std::vector<std::string>{"XSCREENSAVER_WINDOW=nonsense"}}) {
        SCOPED_TRACE(env[0]);
        StartSlidora({"--root"}, env);
        EXPECT_EQ(slidora.WaitExit(kEnds), 1);
    }
    StartSlidora({"--window-id", "0x12345"});
    EXPECT_EQ(slidora.WaitExit(kEnds), 1);
}

// ---- The moving show ----

// Whether c lies between a and b in every channel, and is neither of them: a mix of the two.
bool MixOf(COLORREF c, COLORREF a, COLORREF b) {
    const auto within = [](int v, int x, int y) { return v >= std::min(x, y) && v <= std::max(x, y); };
    return c != a && c != b && within(GetRValue(c), GetRValue(a), GetRValue(b)) &&
           within(GetGValue(c), GetGValue(a), GetGValue(b)) &&
           within(GetBValue(c), GetBValue(a), GetBValue(b));
}

class SlidoraFading : public SlidoraOnX {
protected:
    void ExpectFadeOnScreen();
};

// Two full-screen pictures with a long fade: a screenshot during it shows the two mixed, evenly
// over the screen, and one after it the new picture alone; a key during a fade ends the show.
void SlidoraFading::ExpectFadeOnScreen() {
    AddPicture("a.bmp", kScreenWidth, kScreenHeight, kRed);
    AddPicture("b.bmp", kScreenWidth, kScreenHeight, kBlue);
    WriteSettings(5, 0, "Fade=2500\n");
    ASSERT_TRUE(Xdotool({"mousemove", "300", "300"}));
    StartSlidora({"/s"});
    ASSERT_TRUE(WaitForColor(512, 384, kRed).Valid());
    Screenshot mixed;
    ASSERT_TRUE(PollUntil(
        [&] {
            mixed = Shoot();
            return mixed.Valid() && MixOf(mixed.At(512, 384), kRed, kBlue);
        },
        kAppears));
    EXPECT_EQ(mixed.At(0, 0), mixed.At(512, 384));
    EXPECT_EQ(mixed.At(1023, 767), mixed.At(512, 384));
    const Screenshot after = WaitForColor(512, 384, kBlue);
    ASSERT_TRUE(after.Valid());
    ExpectPictureAt(after, kScreen, 0, 0, kScreenWidth, kScreenHeight, kBlue);
    // The next fade, back to red: a key in its middle.
    ASSERT_TRUE(PollUntil(
        [&] {
            const Screenshot shot = Shoot();
            return shot.Valid() && MixOf(shot.At(512, 384), kRed, kBlue);
        },
        kAppears));
    ASSERT_TRUE(Xdotool({"key", "a"}));
    EXPECT_EQ(slidora.WaitExit(kEnds), 0);
}

TEST_F(SlidoraFading, AFadeShowsBothPicturesMixedThenTheNewOne) {
    ExpectFadeOnScreen();
}

// An X server without shared memory (a remote display, or one that refuses it) is shown the
// same frames the slower way.
class SlidoraWithoutSharedMemory : public SlidoraFading {
protected:
    bool StartServer() override {
        return server.Start(screenWidth, screenHeight, {"-extension", "MIT-SHM"});
    }
};

TEST_F(SlidoraWithoutSharedMemory, AFadeShowsBothPicturesMixedThenTheNewOne) {
    ExpectFadeOnScreen();
}

// A slow pan over a picture larger than the screen: the screen changes from moment to moment,
// and the picture's own colours fill it (no background shows in it).
TEST_F(SlidoraOnX, APanMovesAcrossAPictureLargerThanTheScreen) {
    const std::string path = Pictures() + "/rings.bmp";
    ASSERT_TRUE(Run({IMGPATTERN, "rings", "2400", "1600", "24", path}));
    WriteSettings(30, 0, "Pan=1\n");
    ASSERT_TRUE(Xdotool({"mousemove", "300", "300"}));
    StartSlidora({"/s"});
    // The picture is there once neither the background nor the bare screen (black) shows.
    const auto pictured = [](const Screenshot& shot, int x, int y) {
        return shot.At(x, y) != kBackground && shot.At(x, y) != RGB(0, 0, 0);
    };
    Screenshot first;
    ASSERT_TRUE(PollUntil(
        [&] {
            first = Shoot();
            return first.Valid() && pictured(first, 512, 384) && pictured(first, 0, 0);
        },
        kAppears));
    Screenshot later;
    ASSERT_TRUE(PollUntil(
        [&] {
            later = Shoot();
            return later.Valid() && later.rgb != first.rgb;
        },
        kAppears));
    for (const auto& [x, y] : {std::pair{0, 0}, {1023, 0}, {0, 767}, {1023, 767}})
        EXPECT_NE(later.At(x, y), kBackground) << x << "," << y;
    ASSERT_TRUE(Xdotool({"key", "a"}));
    EXPECT_EQ(slidora.WaitExit(kEnds), 0);
}

// ---- Several monitors ----

// Two monitors side by side on a real X server, Xorg with the dummy driver: the primary 800 x 600
// on the left (the driver's output) and a second RandR monitor of 800 x 600 right of it.
class SlidoraOnTwoMonitors : public SlidoraOnX {
protected:
    bool StartServer() override {
        screenWidth = 1600;
        screenHeight = 600;
        const std::string xrandr = FindProgram("xrandr");
        return !xrandr.empty() && server.StartDummyXorg(folder.Path()) &&
               Run({xrandr, "--output", "DUMMY0", "--mode", "800x600", "--fb", "1600x600"}) &&
               Run({xrandr, "--setmonitor", "R", "800/200x600/150+800+0", "none"});
    }
};

// Full screen, by /s and by --full-screen, covers both monitors in the background colour, so
// that none of the desktop stays visible, and centres the picture on the primary monitor.
TEST_F(SlidoraOnTwoMonitors, FullScreenCoversEveryMonitorAndShowsOnThePrimaryOne) {
    AddPicture("a.bmp", 200, 100, kRed);
    WriteSettings(30, 0);
    std::vector<std::string> fullScreen = {"--full-screen"};
    for (const std::string& a : HackSettings(Pictures(), "centre"))
        fullScreen.push_back(a);
    const Area picture{300, 250, 200, 100};
    for (const std::vector<std::string>& args : {std::vector<std::string>{"/s"}, fullScreen}) {
        SCOPED_TRACE(args[0]);
        ASSERT_TRUE(Xdotool({"mousemove", "700", "500"}));
        StartSlidora(args);
        const Screenshot shot = WaitForColor(400, 300, kRed);
        ExpectPictureAt(shot, Area{0, 0, 800, 600}, picture.left, picture.top, picture.width,
                        picture.height, kRed);
        int uncovered = 0;
        for (int y = 0; y < screenHeight; ++y) {
            for (int x = 0; x < screenWidth; ++x) {
                if (!picture.Contains(x, y) && shot.At(x, y) != kBackground)
                    ++uncovered;
            }
        }
        EXPECT_EQ(uncovered, 0);
        ASSERT_TRUE(Xdotool({"key", "a"}));
        EXPECT_EQ(slidora.WaitExit(kEnds), 0);
    }
}

// A picture larger than the primary monitor, at its own size, and the information line over it
// end at the primary monitor's edge: the second monitor shows the background alone.
TEST_F(SlidoraOnTwoMonitors, ALargePictureAndTheInformationLineStayOnThePrimaryMonitor) {
    AddPicture("a-picture-with-a-long-name-that-makes-a-long-information-line.bmp", 1000, 700,
               kRed);
    WriteSettings(30, 0, "Info=1\n");
    ASSERT_TRUE(Xdotool({"mousemove", "700", "500"}));
    StartSlidora({"/s"});
    const Screenshot shot = WaitForColor(400, 300, kRed);
    int onTheSecond = 0;
    for (int y = 0; y < screenHeight; ++y) {
        for (int x = 800; x < screenWidth; ++x)
            onTheSecond += shot.At(x, y) != kBackground;
    }
    EXPECT_EQ(onTheSecond, 0);
    ASSERT_TRUE(Xdotool({"key", "a"}));
    EXPECT_EQ(slidora.WaitExit(kEnds), 0);
}

// With each monitor its own show the second monitor shows the next picture of the order, with
// the same picture on all it shows the primary's; a key ends either show.
TEST_F(SlidoraOnTwoMonitors, EachMonitorShowsItsOwnPictureOrTheSameAsTheOthers) {
    AddPicture("a.bmp", 200, 100, kRed);
    AddPicture("b.bmp", 200, 100, kBlue);
    WriteSettings(30, 0);
    struct Case {
        const char* monitors;
        COLORREF second;
    } cases[] = {{"each", kBlue}, {"same", kRed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.monitors);
        ASSERT_TRUE(Xdotool({"mousemove", "700", "500"}));
        StartSlidora({"--full-screen", "--monitors", c.monitors});
        // Each centred on its own monitor of 800 x 600.
        Screenshot shot;
        ASSERT_TRUE(PollUntil(
            [&] {
                shot = Shoot();
                return shot.Valid() && shot.At(400, 300) == kRed && shot.At(1200, 300) == c.second;
            },
            kAppears));
        ExpectPictureAt(shot, Area{800, 0, 800, 600}, 300, 250, 200, 100, c.second);
        ASSERT_TRUE(Xdotool({"key", "a"}));
        EXPECT_EQ(slidora.WaitExit(kEnds), 0);
    }
}

// A monitor that goes while the show runs takes its show with it; one that comes gets one at once.
TEST_F(SlidoraOnTwoMonitors, TheShowsFollowAMonitorThatGoesAndComes) {
    AddPicture("a.bmp", 200, 100, kRed);
    AddPicture("b.bmp", 200, 100, kBlue);
    WriteSettings(30, 0);
    const std::string xrandr = FindProgram("xrandr");
    ASSERT_TRUE(Xdotool({"mousemove", "700", "500"}));
    StartSlidora({"--full-screen", "--monitors", "each"});
    ASSERT_TRUE(WaitForColor(1200, 300, kBlue).Valid());
    ASSERT_TRUE(Run({xrandr, "--delmonitor", "R"}));
    ASSERT_TRUE(WaitForColor(1200, 300, kBackground).Valid());
    ASSERT_TRUE(Run({xrandr, "--setmonitor", "S", "800/200x600/150+800+0", "none"}));
    // The next picture in the order after the two shown: the first again.
    ASSERT_TRUE(WaitForColor(1200, 300, kRed).Valid());
    EXPECT_TRUE(slidora.Running());
    ASSERT_TRUE(Xdotool({"key", "a"}));
    EXPECT_EQ(slidora.WaitExit(kEnds), 0);
}

// ---- The settings dialog ----

constexpr char kDialogCaption[] = "画像表示 スクリーンセーバ";

class SettingsDialogOnX : public SlidoraOnX {
protected:
    // The first line a tool writes; empty when it writes none.
    std::string FirstLineOf(const std::vector<std::string>& args) {
        int fds[2];
        if (pipe(fds) != 0)
            return "";
        ChildProcess tool;
        const bool started = tool.Start(args, Env(), fds[1]);
        close(fds[1]);
        std::optional<std::string> line;
        if (started)
            line = ReadLine(fds[0], kEnds);
        close(fds[0]);
        tool.WaitExit(kEnds);
        return line.value_or("");
    }
    // The X11 window xdotool finds with `search` once it is on screen; 0 when none appeared.
    std::uint32_t WaitForWindow(const std::vector<std::string>& search) {
        std::uint32_t id = 0;
        PollUntil(
            [&] {
                std::vector<std::string> args = {xdotool, "search", "--onlyvisible"};
                args.insert(args.end(), search.begin(), search.end());
                const std::string line = FirstLineOf(args);
                id = line.empty() ? 0 : static_cast<std::uint32_t>(std::stoul(line));
                return id != 0;
            },
            kAppears);
        return id;
    }
    // The dialog's X11 window once it is on screen; 0 when it did not appear.
    std::uint32_t WaitForDialog() { return WaitForWindow({"--name", kDialogCaption}); }
    bool PressKey(std::uint32_t window, const char* key) {
        return Xdotool({"windowfocus", "--sync", std::to_string(window)}) && Xdotool({"key", key});
    }
    std::string Settings() { return ReadFile(folder / "slidora.ini").value_or(""); }

    static constexpr char kBefore[] =
        "[Slidora]\nImagePath=/tmp/pictures\nWaitSec=1000\nDispMode=1\nBGColor=402000\nGif=1\n"
        "Fit=1\nRotate=yes\n";
};

// Enter presses the default button 設定: the five keys are saved and the program ends; the photo
// switches start as the file holds them, so they are not written.
TEST_F(SettingsDialogOnX, ConfigureModeShowsTheDialogAndEnterSaves) {
    const std::vector<std::vector<std::string>> starts = {{}, {"/c"}, {"-C"}, {"c:1234"}};
    for (const auto& args : starts) {
        SCOPED_TRACE(args.empty() ? "no argument" : args[0]);
        ASSERT_TRUE(WriteFile(folder / "slidora.ini", kBefore));
        StartSlidora(args);
        const std::uint32_t dialog = WaitForDialog();
        ASSERT_NE(dialog, 0u);
        EXPECT_TRUE(KeepsRunning());
        ASSERT_TRUE(PressKey(dialog, "Return"));
        EXPECT_EQ(slidora.WaitExit(kEnds), 0);
        EXPECT_EQ(Settings(),
                  "[Slidora]\nImagePath=/tmp/pictures/\nWaitSec=359\nDispMode=1\nBGColor=402000\n"
                  "Gif=1\nFit=1\nRotate=yes\nDispTurn=0\n");
    }
}

TEST_F(SettingsDialogOnX, EscapeAndTheCloseBoxWriteNothing) {
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Escape");
        ASSERT_TRUE(WriteFile(folder / "slidora.ini", kBefore));
        StartSlidora({"/c"});
        const std::uint32_t dialog = WaitForDialog();
        ASSERT_NE(dialog, 0u);
        if (closeBox) {
            ASSERT_TRUE(Run({X_CLOSE_REQUEST, std::to_string(dialog)}));
        } else {
            ASSERT_TRUE(PressKey(dialog, "Escape"));
        }
        EXPECT_EQ(slidora.WaitExit(kEnds), 0);
        EXPECT_EQ(Settings(), kBefore);
    }
}

// A copy of the program alone, without the module beside it, in a folder of its own beside its
// settings, takes the module from the folder of the build that made it.
TEST_F(SettingsDialogOnX, AProgramCopiedAloneOpensItsDialog) {
    const std::filesystem::path alone = folder / "alone";
    std::filesystem::create_directory(alone);
    std::filesystem::copy_file(std::string(SLIDORA_BINARY_DIR) + "/slidora", alone / "slidora");
    ASSERT_TRUE(WriteFile(alone / "slidora.ini", kBefore));
    ASSERT_TRUE(slidora.Start({alone / "slidora"}, Env()));
    const std::uint32_t dialog = WaitForDialog();
    ASSERT_NE(dialog, 0u) << "no dialog; is the build folder " << SLIDORA_BINARY_DIR
                          << " writable by the group or others?";
    ASSERT_TRUE(PressKey(dialog, "Escape"));
    EXPECT_EQ(slidora.WaitExit(kEnds), 0);
    EXPECT_EQ(ReadFile(alone / "slidora.ini"), kBefore);
}

// The dialog speaks the locale's language: English from the build's catalogue, and the texts as
// written for Japanese (which has no catalogue, its texts being the source) and for C. The title
// is read from _NET_WM_NAME, which holds it in UTF-8 whatever the locale (under C, Qt writes the
// older WM_NAME in Latin-1).
TEST_F(SettingsDialogOnX, TheDialogSpeaksTheLocalesLanguage) {
    const std::string xprop = FindProgram("xprop");
    if (xprop.empty())
        SLIDORA_SKIP() << "xprop is not installed";
    const std::string english = "_NET_WM_NAME = \"Picture Screen Saver\"";
    const std::string japanese = std::string("_NET_WM_NAME = \"") + kDialogCaption + "\"";
    const struct {
        std::vector<std::string> env;
        std::string title;
    } cases[] = {
        {{"LANG=en_US.UTF-8"}, english},
        {{"LANG=ja_JP.UTF-8"}, japanese},
        {{"LANG=C"}, japanese},
        {{"LANG=ja_JP.UTF-8", "LANGUAGE=en"}, english},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.env.back());
        ASSERT_TRUE(WriteFile(folder / "slidora.ini", kBefore));
        StartSlidora({"/c"}, c.env);
        const std::uint32_t dialog = WaitForWindow({"--pid", std::to_string(slidora.Pid())});
        ASSERT_NE(dialog, 0u);
        EXPECT_EQ(FirstLineOf({xprop, "-id", std::to_string(dialog), "-notype", "_NET_WM_NAME"}),
                  c.title);
        ASSERT_TRUE(PressKey(dialog, "Escape"));
        EXPECT_EQ(slidora.WaitExit(kEnds), 0);
    }
}

// From the keyboard: Ctrl+Tab shows the 写真 page, two tabs past ｷｬﾝｾﾙ reach its first box (the
// first page's controls are hidden, so the tab key passes them by), the space bar clears the box
// the file had on, and Enter saves: that switch alone is written, in its place.
TEST_F(SettingsDialogOnX, ThePhotoPageSavesTheSwitchTheKeyboardChanged) {
    ASSERT_TRUE(WriteFile(folder / "slidora.ini", kBefore));
    StartSlidora({"/c"});
    const std::uint32_t dialog = WaitForDialog();
    ASSERT_NE(dialog, 0u);
    ASSERT_TRUE(Xdotool({"windowfocus", "--sync", std::to_string(dialog)}));
    ASSERT_TRUE(Xdotool({"key", "--delay", "100", "ctrl+Tab", "Tab", "Tab", "space", "Return"}));
    EXPECT_EQ(slidora.WaitExit(kEnds), 0);
    EXPECT_EQ(Settings(),
              "[Slidora]\nImagePath=/tmp/pictures/\nWaitSec=359\nDispMode=1\nBGColor=402000\n"
              "Gif=1\nFit=0\nRotate=yes\nDispTurn=0\n");
}

// The dialog is laid out in dialog units of its font: the black line between the information and
// the settings lies 113 of its 396 vertical units down, across 189 of its 203 horizontal ones.
TEST_F(SettingsDialogOnX, SeparatorLineLiesAtItsTemplatePlace) {
    ASSERT_TRUE(WriteFile(folder / "slidora.ini", kBefore));
    StartSlidora({});
    ASSERT_NE(WaitForDialog(), 0u);
    const Screenshot shot = Shoot();
    ASSERT_TRUE(shot.Valid());
    // The dialog is the only thing on the black screen: its extent is where the pixels are not
    // black.
    int left = shot.width, top = shot.height, right = -1, bottom = -1;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            if (shot.At(x, y) != RGB(0, 0, 0)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    ASSERT_LT(left, right);
    const int height = bottom - top + 1;
    const int width = right - left + 1;
    const int lineY = top + 113 * height / 396;
    int dark = 0;
    for (int x = left + 10 * width / 203; x < left + 190 * width / 203; ++x) {
        bool found = false;
        for (int y = lineY - 2; y <= lineY + 2; ++y)
            found = found || shot.At(x, y) == RGB(0, 0, 0);
        dark += found ? 1 : 0;
    }
    EXPECT_GT(dark, 170 * width / 203);
    Xdotool({"key", "Escape"});
}

// The screen of today's photos.
class PhotosOnX : public SlidoraOnX {
protected:
    PhotosOnX() {
        screenWidth = 1920;
        screenHeight = 1080;
    }
};

// Whether two colours are alike but for a JPEG's losses.
bool Near(COLORREF a, COLORREF b) {
    const auto close = [](int x, int y) { return std::abs(x - y) <= 24; };
    return close(GetRValue(a), GetRValue(b)) && close(GetGValue(a), GetGValue(b)) &&
           close(GetBValue(a), GetBValue(b));
}

// A phone's portrait photo: 4000 x 3000 as stored, its left half red and its right half blue,
// with the orientation 6 (turn a quarter clockwise). Upright it is 3000 x 4000 with red on top;
// fitted into the screen, 810 x 1080 in the middle.
TEST_F(PhotosOnX, APortraitPhotoShowsUprightAndFitted) {
    const std::string path = Pictures() + "/photo.jpg";
    {
        CJpgImageImpl photo(path.c_str());
        ASSERT_NE(photo.Create(4000, 3000, 24, COLOR_TYPE_RGB), 0);
        for (int y = 0; y < 3000; ++y) {
            BYTE* row = photo.bits + static_cast<std::size_t>(y) * photo.effWidth;
            for (int x = 0; x < 4000; ++x, row += 3) {
                row[0] = x < 2000 ? 0 : 250;   // blue
                row[1] = 0;                    // green
                row[2] = x < 2000 ? 255 : 30;  // red
            }
        }
        ASSERT_EQ(photo.SaveFile(""), 1);
    }
    std::string bytes = ReadFile(path).value_or("");
    ASSERT_GT(bytes.size(), 2u);
    const std::vector<std::uint8_t> exif = ExifBlock().Orientation(6);
    std::string marker = {'\xFF', '\xE1', static_cast<char>((exif.size() + 2) >> 8),
                          static_cast<char>((exif.size() + 2) & 0xFF)};
    marker.append(exif.begin(), exif.end());
    bytes.insert(2, marker);
    ASSERT_TRUE(WriteFile(path, bytes));
    WriteSettings(30, 0);
    StartSlidora({"--full-screen", "--fit", "--full-color", "--rotate"});

    Screenshot shot;
    ASSERT_TRUE(PollUntil(
        [&] {
            shot = Shoot();
            return shot.Valid() && Near(shot.At(960, 200), kRed);
        },
        kAppears));
    EXPECT_TRUE(Near(shot.At(960, 900), RGB(30, 0, 250)));
    // Its sides: 555 to 1364 across, the whole height.
    for (const int y : {2, 540, 1077}) {
        EXPECT_EQ(shot.At(553, y), kBackground) << y;
        EXPECT_NE(shot.At(557, y), kBackground) << y;
        EXPECT_NE(shot.At(1362, y), kBackground) << y;
        EXPECT_EQ(shot.At(1366, y), kBackground) << y;
    }
}

// A PNG picture of one colour, for the encoders of the formats read through their libraries.
PngPicture SolidPicture(int width, int height, COLORREF color) {
    PngPicture picture;
    picture.width = width;
    picture.height = height;
    picture.colorType = 2;  // red, green, blue
    std::vector<std::uint8_t> row;
    for (int x = 0; x < width; ++x)
        row.insert(row.end(), {GetRValue(color), GetGValue(color), GetBValue(color)});
    picture.rows.assign(static_cast<std::size_t>(height), row);
    return picture;
}

// Each switch shows its own format, centred, and only it: with the WebP and the HEIC file side
// by side, --webp shows the green WebP alone and --heif the blue HEIC alone. (Both shown in turn
// would be sampled by screenshots slower than the interval, which can keep meeting one picture.)
TEST_F(PhotosOnX, WebpAndHeicFilesShowWithTheirSwitches) {
    ASSERT_TRUE(WriteWebp(Pictures() + "/a.webp", SolidPicture(300, 200, kGreen)));
    ASSERT_TRUE(WriteHeic(Pictures() + "/b.heic", SolidPicture(320, 240, kBlue)));
    WriteSettings(1, 0);
    struct Case {
        const char* option;
        COLORREF color;
        COLORREF beside;  // at (805, 540): left of the 300-pixel WebP, inside the 320-pixel HEIC
    } cases[] = {{"--webp", kGreen, kBackground}, {"--heif", kBlue, kBlue}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        StartSlidora({"--full-screen", c.option});
        ASSERT_TRUE(PollUntil(
            [&] {
                const Screenshot shot = Shoot();
                return shot.Valid() && Near(shot.At(960, 540), c.color) &&
                       (c.beside == kBackground ? shot.At(805, 540) == kBackground
                                                : Near(shot.At(805, 540), c.beside));
            },
            kAppears));
        // The other format never shows: a few intervals later the picture is the same.
        EXPECT_TRUE(KeepsRunning());
        EXPECT_TRUE(Near(Shoot().At(960, 540), c.color));
        slidora.Kill();
    }
}

// A grey photo in a folder below the picture folder, with its date taken: the caption at the bottom
// left shows white text edged in black over it, and nothing else of the screen changes.
TEST_F(SlidoraOnX, ACaptionShowsAtTheBottomLeftEdgedToReadOnAnyPicture) {
    constexpr COLORREF kGrey = RGB(128, 128, 128);
    ASSERT_TRUE(std::filesystem::create_directories(Pictures() + "/2019/summer"));
    ASSERT_TRUE(WriteDatedJpeg(Pictures() + "/2019/summer/photo.jpg", kScreenWidth,
                               kScreenHeight, kGrey, "2019:07:14 10:30:00"));
    WriteSettings(30, 0);
    for (const bool caption : {true, false}) {
        SCOPED_TRACE(caption);
        StartSlidora({"--full-screen", "--subfolders", caption ? "--caption" : "--no-caption"});
        Screenshot shot;
        ASSERT_TRUE(PollUntil(
            [&] {
                shot = Shoot();
                return shot.Valid() && Near(shot.At(512, 384), kGrey);
            },
            kAppears));
        // Two lines of 21 pixels, 10 from the edges: the caption lies within 10..300 across and
        // the bottom 60 rows.
        int white = 0;
        int black = 0;
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                const COLORREF pixel = shot.At(x, y);
                if (Near(pixel, kGrey))
                    continue;
                const bool inCaption = x < 300 && y >= kScreenHeight - 60;
                EXPECT_TRUE(inCaption) << x << "," << y;
                if (!inCaption)
                    return;
                white += pixel == RGB(255, 255, 255);
                black += pixel == RGB(0, 0, 0);
            }
        }
        EXPECT_EQ(white > 100, caption);
        EXPECT_EQ(black > 100, caption);
        slidora.Kill();
    }
}

}  // namespace
