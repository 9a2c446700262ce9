// Writes that fail as on a full disk, without a disk to fill: HoldsOnFullDisk runs a check in a
// child process whose files cannot grow beyond a few bytes (RLIMIT_FSIZE). A write past the limit
// fails with EFBIG where a full disk gives ENOSPC; the writer under test sees a failed write in
// the same place.
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

// Runs check() with every file limited to limitBytes and returns its result.
inline bool HoldsOnFullDisk(rlim_t limitBytes, const std::function<bool()>& check) {
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        // Without this the first write past the limit ends the process instead of failing.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{limitBytes, limitBytes};
        const bool limited = setrlimit(RLIMIT_FSIZE, &limit) == 0;
        _exit(limited && check() ? 0 : 1);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
