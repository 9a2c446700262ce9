// Preloaded into the program (LD_PRELOAD), this library holds it for good at the first opening of a
// path that begins with $SLIDORA_HOLD_PATH, after writing a line to the descriptor
// $SLIDORA_HOLD_FD: a test then knows where the start is and can send it a signal there. Every
// other opening goes on to the C library. The program's own code opens with open and opendir, the
// C++ library's folder listing with open or openat (and fdopendir).
//
// The fortified inline openers of <fcntl.h> would stand in the way of these definitions.
#undef _FORTIFY_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

void HoldAt(const char* path) {
    const char* held = std::getenv("SLIDORA_HOLD_PATH");
    if (!path || !held || !*held || std::strncmp(path, held, std::strlen(held)) != 0)
        return;
    if (const char* fd = std::getenv("SLIDORA_HOLD_FD")) {
        [[maybe_unused]] const ssize_t told = write(std::atoi(fd), "\n", 1);
    }
    for (;;)
        pause();
}

// The next definition of `name` after this library's, that is the C library's (or a sanitizer's).
template <typename Function>
Function* Next(const char* name) {
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

// The mode argument is there only when the flags create a file.
mode_t ModeOf(int flags, va_list arguments) {
    return (flags & (O_CREAT | O_TMPFILE)) ? va_arg(arguments, mode_t) : 0;
}

using OpenFunction = int(const char*, int, ...);
using OpenAtFunction = int(int, const char*, int, ...);

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    HoldAt(path);
    static OpenFunction* const next = Next<OpenFunction>("open");
    return next(path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    HoldAt(path);
    static OpenAtFunction* const next = Next<OpenAtFunction>("openat");
    return next(folder, path, flags, mode);
}

DIR* opendir(const char* path) {
    HoldAt(path);
    static auto* const next = Next<DIR*(const char*)>("opendir");
    return next(path);
}

}  // extern "C"
