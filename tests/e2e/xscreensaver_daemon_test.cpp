// slidora as a hack of the real XScreenSaver daemon on a private Xvfb: ~/.xscreensaver names it
// as the only hack, -activate shows its picture, -deactivate ends it. The daemon refuses to run
// hacks as root, so under root the daemon and the hack run as an unprivileged test user.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/picture_files.h"
#include "support/program_copy.h"
#include "support/screenshot.h"
#include "support/skip.h"
#include "support/temp_folder.h"

namespace {

using namespace std::chrono_literals;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr COLORREF kBackground = RGB(0x00, 0x20, 0x40);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr char kTestUser[] = "slidora-xss";

// The processes running this exact program file.
std::vector<pid_t> ProcessesOf(const std::string& program) {
    std::vector<pid_t> pids;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::error_code error;
        const auto exe = std::filesystem::read_symlink(entry.path() / "exe", error);
        if (!error && exe == program)
            pids.push_back(static_cast<pid_t>(std::stol(entry.path().filename().string())));
    }
    return pids;
}

class XScreenSaverDaemon : public testing::Test {
protected:
    void SetUp() override {
        daemon = FindProgram("xscreensaver");
        command = FindProgram("xscreensaver-command");
        import = FindProgram("import");
        if (daemon.empty() || command.empty() || import.empty())
            SLIDORA_SKIP() << "xscreensaver or ImageMagick's import is not installed";
        if (geteuid() == 0 && !BecomeTestUser())
            SLIDORA_SKIP() << "no unprivileged user " << kTestUser << " to run the daemon as";
        if (!server.Start(kWidth, kHeight))
            SLIDORA_SKIP() << "no Xvfb to run on";
        // The daemon's user reads the program, the pictures and its home.
        ASSERT_EQ(chmod(home.Path().c_str(), 0755), 0);
        CopyBuiltProgram(Program());
        std::filesystem::create_directory(home / "pictures");
        ASSERT_TRUE(WriteSolidBmp(home / "pictures/a.bmp", 120, 90, kRed));
        if (geteuid() == 0) {
            ASSERT_EQ(chown(home.Path().c_str(), uid, gid), 0);
        }
    }
    void TearDown() override {
        if (daemonProcess.Running())
            Run({command, "-exit"});
    }

    // Makes the test user when it is missing; false when there is none afterwards.
    bool BecomeTestUser() {
        if (!getpwnam(kTestUser)) {
            const std::string useradd =
                FindProgram("useradd").empty() ? "/usr/sbin/useradd" : FindProgram("useradd");
            ChildProcess add;
            if (!add.Start({useradd, "--system", "--no-create-home", "--home-dir", "/nonexistent",
                            "--shell", "/usr/sbin/nologin", kTestUser},
                           EnvironmentWith({})) ||
                add.WaitExit(30s) != 0)
                return false;
        }
        const passwd* user = getpwnam(kTestUser);
        if (!user || access("/usr/bin/setpriv", X_OK) != 0)
            return false;
        uid = user->pw_uid;
        gid = user->pw_gid;
        asUser = {"/usr/bin/setpriv", "--reuid=" + std::to_string(uid),
                  "--regid=" + std::to_string(gid), "--clear-groups", "--"};
        return true;
    }

    std::string Program() const { return home / "slidora"; }
    // The system's settings lie in the home, so that a file installed on the machine plays no
    // part.
    std::vector<std::string> Env() const {
        return EnvironmentWith({"DISPLAY=" + server.Display(), "HOME=" + home.Path(),
                                "XDG_CONFIG_DIRS=" + (home / "xdg")},
                               {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"});
    }
    std::vector<std::string> AsUser(const std::vector<std::string>& args) const {
        std::vector<std::string> all = asUser;
        all.insert(all.end(), args.begin(), args.end());
        return all;
    }
    bool Run(const std::vector<std::string>& args) {
        ChildProcess tool;
        return tool.Start(AsUser(args), Env()) && tool.WaitExit(20s) == 0;
    }
    Screenshot Shoot() {
        Screenshot shot;
        const std::string path = shots / "screen.rgb";
        ChildProcess tool;
        if (!tool.Start({import, "-window", "root", "-depth", "8", "rgb:" + path}, Env()) ||
            tool.WaitExit(20s) != 0)
            return shot;
        shot.width = kWidth;
        shot.height = kHeight;
        shot.rgb = ReadFile(path).value_or("");
        return shot;
    }

    // Runs the daemon with `programs` as the one line of ~/.xscreensaver's programs: it shows the
    // red picture on kBackground and ends when the daemon deactivates.
    void ShowsThePictureAndEnds(const std::string& programs) {
        const std::string settings =
            "mode: one\nselected: 0\ntimeout: 0:30:00\nlock: False\n"
            "fade: False\nunfade: False\nsplash: False\n"
            "programs: " +
            programs + " \\n\n";
        ASSERT_TRUE(WriteFile(home / ".xscreensaver", settings));
        if (geteuid() == 0) {
            ASSERT_EQ(chown((home / ".xscreensaver").c_str(), uid, gid), 0);
        }
        ASSERT_TRUE(daemonProcess.Start(AsUser({daemon, "-no-splash"}), Env()));
        // The daemon answers commands once it is up.
        ASSERT_TRUE(PollUntil([&] { return Run({command, "-time"}); }, 20s));
        ASSERT_TRUE(Run({command, "-activate"}));

        Screenshot shot;
        ASSERT_TRUE(PollUntil(
            [&] {
                shot = Shoot();
                return shot.Valid() && shot.At(512, 384) == kRed;
            },
            20s));
        // The 120 x 90 picture centred at its own size on the daemon's full-screen window.
        for (auto [x, y] : {std::pair{452, 339}, {571, 339}, {452, 428}, {571, 428}})
            EXPECT_EQ(shot.At(x, y), kRed) << x << "," << y;
        for (auto [x, y] : {std::pair{451, 339}, {572, 428}, {452, 338}, {571, 429}, {0, 0}})
            EXPECT_EQ(shot.At(x, y), kBackground) << x << "," << y;
        EXPECT_EQ(ProcessesOf(Program()).size(), 1u);

        ASSERT_TRUE(Run({command, "-deactivate"}));
        EXPECT_TRUE(PollUntil([&] { return ProcessesOf(Program()).empty(); }, 10s));
    }

    PrivateXServer server;
    TempFolder home;
    TempFolder shots;
    ChildProcess daemonProcess;
    std::string daemon, command, import;
    std::vector<std::string> asUser;
    uid_t uid = 0;
    gid_t gid = 0;
};

TEST_F(XScreenSaverDaemon, RunsSlidoraAsItsHackAndEndsIt) {
    // The colour goes through the shell that the daemon runs such a command line with.
    ShowsThePictureAndEnds(Program() + " --root --folder " + (home / "pictures") +
                           " --background '#002040'");
}

// The README's line hands nothing but --root, as XScreenSaver's settings leave it while every
// option says "from slidora.ini": the folder comes from the user's file beside the program, the
// background from the system's file under it.
TEST_F(XScreenSaverDaemon, TheReadmesLineShowsWhatTheSettingsFilesSay) {
    ASSERT_TRUE(
        WriteFile(home / "slidora.ini", "[Slidora]\nImagePath=" + (home / "pictures/") + "\n"));
    std::filesystem::create_directories(home / "xdg/slidora");
    ASSERT_TRUE(WriteFile(home / "xdg/slidora/slidora.ini", "[Slidora]\nBGColor=402000\n"));
    ShowsThePictureAndEnds(Program() + " --root");
}

}  // namespace
