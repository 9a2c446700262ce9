// Permission checks that hold for root too. Root reads and writes whatever the mode bits say, so
// a test of "the folder is read-only" proves nothing when the tests run as root (as they do in a
// container). HoldsWithoutRoot runs the check in a child process that has given up root.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

// The user and group "nobody" on Debian.
inline constexpr uid_t kUnprivilegedId = 65534;

// Runs check() as an unprivileged user and returns its result. Under root the `paths` are first
// handed to that user, so its own mode bits are what the check meets; otherwise check() runs in
// this process as it is.
inline bool HoldsWithoutRoot(const std::vector<std::string>& paths,
                             const std::function<bool()>& check) {
    if (geteuid() != 0)
        return check();
    for (const std::string& path : paths) {
        if (chown(path.c_str(), kUnprivilegedId, kUnprivilegedId) != 0)
            return false;
    }
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        const bool dropped = setgroups(0, nullptr) == 0 && setgid(kUnprivilegedId) == 0 &&
                             setuid(kUnprivilegedId) == 0;
        _exit(dropped && check() ? 0 : 1);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
