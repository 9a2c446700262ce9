// Programs started by tests: spawning with an environment of one's own, waiting for the end with
// a time limit, and a private X server (Xvfb) on a display number it picks itself.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

// The current environment with the variables named in `drop` left out and `add` ("NAME=value")
// added; a variable added replaces one of its name from the environment or added before it.
inline std::vector<std::string> EnvironmentWith(const std::vector<std::string>& add,
                                                const std::vector<std::string>& drop = {}) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string_view entry(*e);
        if (std::ranges::none_of(
                drop, [&](const std::string& name) { return entry.starts_with(name + "="); }))
            env.emplace_back(entry);
    }
    for (const std::string& added : add) {
        const std::string name = added.substr(0, added.find('=') + 1);
        std::erase_if(env, [&](const std::string& entry) { return entry.starts_with(name); });
        env.push_back(added);
    }
    return env;
}

// A running program; killed (and reaped) when the object goes unless it ended before.
class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() { Kill(); }

    // Starts args[0] (a path) with args and env; stdout goes to outFd when it is not -1. Open
    // descriptors without close-on-exec are inherited as they are.
    bool Start(const std::vector<std::string>& args, const std::vector<std::string>& env,
               int outFd = -1) {
        Kill();
        exited_ = false;
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& e : env)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (outFd != -1)
            posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
        const int started =
            posix_spawn(&pid_, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (started != 0)
            pid_ = -1;
        return started == 0;
    }

    bool Running() {
        if (pid_ <= 0 || exited_)
            return false;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            exited_ = true;
            status_ = status;
        }
        return !exited_;
    }
    // The exit code once the program has ended within `limit`: -1 when a signal ended it,
    // nothing when it still runs.
    std::optional<int> WaitExit(std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (Running()) {
            if (std::chrono::steady_clock::now() > deadline)
                return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!exited_)
            return std::nullopt;
        return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    }
    void Signal(int signal) {
        if (Running())
            kill(pid_, signal);
    }
    void Kill() {
        if (Running()) {
            kill(pid_, SIGKILL);
            int status = 0;
            waitpid(pid_, &status, 0);
            exited_ = true;
            status_ = status;
        }
    }
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    bool exited_ = false;
    int status_ = 0;
};

// Polls `done` every few milliseconds until it holds or `limit` has passed; returns done().
inline bool PollUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Reads one line from fd within `limit`; nothing on time-out or end of file.
inline std::optional<std::string> ReadLine(int fd, std::chrono::milliseconds limit) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(left.count())) <= 0)
            continue;
        char c;
        if (read(fd, &c, 1) != 1)
            return std::nullopt;
        if (c == '\n')
            return line;
        line += c;
    }
}

// The first of these folders' programs of that name, or "" when none is installed.
inline std::string FindProgram(const std::string& name) {
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
        const std::string path = std::string(dir) + "/" + name;
        if (access(path.c_str(), X_OK) == 0)
            return path;
    }
    return "";
}

// An X server of its own for a test: Xvfb with one screen, on the first free display number.
class PrivateXServer {
public:
    // False when Xvfb is missing or did not come up. `extra` goes to Xvfb's command line.
    bool Start(int width, int height, const std::vector<std::string>& extra = {}) {
        const std::string xvfb = FindProgram("Xvfb");
        if (xvfb.empty())
            return false;
        const std::string size = std::to_string(width) + "x" + std::to_string(height) + "x24";
        std::vector<std::string> args = {xvfb,        "-screen", "0",       size,
                                         "-nolisten", "tcp",     "-noreset"};
        args.insert(args.end(), extra.begin(), extra.end());
        return StartServer(args);
    }
    // Xorg with the dummy video driver instead, for RandR monitors that Qt sees (Xvfb keeps one
    // monitor whatever xrandr --setmonitor asks): its one output, DUMMY0, starts at 800 x 600 (and
    // may be switched to 1920 x 1080) in a frame buffer that xrandr --fb may grow up to
    // `fbWidth` x `fbHeight`. Its configuration and log go to `folder`. Needs root, as CI has;
    // false when Xorg or the driver is missing or the server did not come up.
    bool StartDummyXorg(const std::string& folder, int fbWidth = 1600, int fbHeight = 600) {
        const std::string xorg = FindProgram("Xorg");
        if (xorg.empty() || access("/usr/lib/xorg/modules/drivers/dummy_drv.so", R_OK) != 0)
            return false;
        const std::string config = folder + "/xorg.conf";
        const std::string configDir = folder + "/xorg.conf.d";  // none of the system's snippets
        FILE* file = std::fopen(config.c_str(), "w");
        if (!file || mkdir(configDir.c_str(), 0700) != 0) {
            if (file)
                std::fclose(file);
            return false;
        }
        // Video memory for the whole frame buffer at 4 bytes a pixel, with room to spare, in KB.
        const long videoRamKb =
            std::max(16384L, static_cast<long>(fbWidth) * fbHeight * 4 / 1024 + 4096);
        const int written =
            std::fprintf(file,
                         "Section \"ServerFlags\"\n  Option \"AutoAddDevices\" \"false\"\n"
                         "  Option \"DontVTSwitch\" \"true\"\nEndSection\n"
                         "Section \"Device\"\n  Identifier \"dummy\"\n  Driver \"dummy\"\n"
                         "  VideoRam %ld\nEndSection\n"
                         "Section \"Monitor\"\n  Identifier \"monitor\"\n  HorizSync 5.0 - 1000.0\n"
                         "  VertRefresh 5.0 - 200.0\nEndSection\n"
                         "Section \"Screen\"\n  Identifier \"screen\"\n  Device \"dummy\"\n"
                         "  Monitor \"monitor\"\n  DefaultDepth 24\n  SubSection \"Display\"\n"
                         "    Depth 24\n    Modes \"800x600\" \"1920x1080\"\n    Virtual %d %d\n"
                         "  EndSubSection\nEndSection\n",
                         videoRamKb, fbWidth, fbHeight);
        if (std::fclose(file) != 0 || written < 0)
            return false;
        return StartServer({xorg, "-config", config, "-configdir", configDir, "-logfile",
                            folder + "/xorg.log", "-nolisten", "tcp", "-noreset", "-novtswitch"});
    }
    const std::string& Display() const { return display_; }
    pid_t Pid() const { return server_.Pid(); }

private:
    // Starts the server of args with -displayfd and reads the display number it chose.
    bool StartServer(std::vector<std::string> args) {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        args.insert(args.begin() + 1, {"-displayfd", std::to_string(fds[1])});
        const bool started = server_.Start(args, EnvironmentWith({}));
        close(fds[1]);
        std::optional<std::string> number;
        if (started)
            number = ReadLine(fds[0], std::chrono::seconds(20));
        close(fds[0]);
        if (!number || number->empty())
            return false;
        display_ = ":" + *number;
        return true;
    }

    ChildProcess server_;
    std::string display_;
};
