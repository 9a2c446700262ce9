/*
 * Counts live holders under one mutex. The first holder saves a copy of descriptor 2 and points
 * descriptor 2 at /dev/null; the last one restores the copy.
 */
#include "platform/base/silenced_stderr.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>

namespace {

std::mutex gMutex;
int gHolders = 0;
int gSaved = -1;  // the descriptor standard error had before the first holder, or -1

}  // namespace

SilencedStandardError::SilencedStandardError() {
    std::lock_guard lock(gMutex);
    // Post-increment means only the holder that finds the count at zero redirects.
    if (gHolders++ > 0)
        return;
    // Flushing first sends text already buffered in stderr to the descriptor it was written for.
    std::fflush(stderr);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0)
        return;
    gSaved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (gSaved >= 0)
        dup2(null, STDERR_FILENO);
    close(null);
}

SilencedStandardError::~SilencedStandardError() {
    std::lock_guard lock(gMutex);
    if (--gHolders > 0 || gSaved < 0)
        return;
    std::fflush(stderr);
    dup2(gSaved, STDERR_FILENO);
    close(gSaved);
    gSaved = -1;
}
