// A slow file system for tests and benchmarks, as a network share or a sleeping disk makes it:
// preloaded into a program (LD_PRELOAD), it delays every call that opens or reads a folder, looks
// up a path or opens a file below the path in SLIDORA_SLOW_PREFIX by SLIDORA_SLOW_MS milliseconds
// (50 when unset), and leaves every other path alone. With SLIDORA_SLOW_LOG naming a file, each
// delayed call appends a line "<function> <path>" to it, so that a test sees which calls the
// program really makes.
//
// The calls are the library functions a program (and libstdc++'s std::filesystem) links against
// on glibc 2.33 and later: opendir, fdopendir, readdir(64), stat(64), lstat(64), fstatat(64),
// statx, open(64), openat(64), their fortified forms, and fopen(64). A call glibc makes inside
// itself (opendir's own openat) is not seen: it is delayed once, as its caller.
#undef _FORTIFY_SOURCE
#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#define EXPORTED __attribute__((visibility("default")))

static char prefix[PATH_MAX];
static size_t prefixLength;  // 0: nothing is slow
static long delayMs = 50;
static int logFd = -1;
static pthread_once_t configured = PTHREAD_ONCE_INIT;

// The next definition of the function, the library's own.
#define REAL(name)                        \
    static __typeof__(name)* real_##name; \
    if (!real_##name)                     \
    real_##name = (__typeof__(name)*)dlsym(RTLD_NEXT, #name)

static void Configure(void) {
    const char* path = getenv("SLIDORA_SLOW_PREFIX");
    const size_t length = path ? strlen(path) : 0;
    if (length == 0 || length >= sizeof prefix)
        return;
    memcpy(prefix, path, length + 1);
    prefixLength = length;
    while (prefixLength > 1 && prefix[prefixLength - 1] == '/')
        prefix[--prefixLength] = '\0';
    const char* ms = getenv("SLIDORA_SLOW_MS");
    if (ms && *ms)
        delayMs = strtol(ms, NULL, 10);
    const char* log = getenv("SLIDORA_SLOW_LOG");
    if (log && *log) {
        REAL(open);
        logFd = real_open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    }
}

// Whether the absolute path lies at or below the prefix.
static int Below(const char* path) {
    if (strncmp(path, prefix, prefixLength) != 0)
        return 0;
    const char next = path[prefixLength];
    return next == '\0' || next == '/' || prefix[prefixLength - 1] == '/';
}

// The absolute path of what the descriptor is open on (a folder, for the *at calls), or of the
// working folder for AT_FDCWD; false when it cannot be told.
static int PathOfDescriptor(int fd, char* path, size_t size) {
    if (fd == AT_FDCWD)
        return getcwd(path, size) != NULL;
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, path, size - 1);
    if (length <= 0)
        return 0;
    path[length] = '\0';
    return path[0] == '/';
}

// Whether path, relative to the folder of fd unless it is absolute, is slow; the whole path
// goes into whole.
static int SlowAt(int fd, const char* path, char* whole, size_t size) {
    pthread_once(&configured, Configure);
    if (prefixLength == 0 || !path)
        return 0;
    if (path[0] == '/') {
        snprintf(whole, size, "%s", path);
    } else {
        char folder[PATH_MAX];
        if (!PathOfDescriptor(fd, folder, sizeof folder))
            return 0;
        snprintf(whole, size, "%s/%s", folder, path);
    }
    return Below(whole);
}

static void Wait(const char* function, const char* path) {
    if (logFd != -1) {
        char line[PATH_MAX + 64];
        const int length = snprintf(line, sizeof line, "%s %s\n", function, path);
        if (length > 0 && (size_t)length < sizeof line && write(logFd, line, (size_t)length) < 0) {
            // Nothing to be done: the log is the test's; the call itself goes on.
        }
    }
    struct timespec left = {delayMs / 1000, (delayMs % 1000) * 1000000L};
    const int saved = errno;
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
    errno = saved;
}

// Delays when the path (relative to fd's folder) is slow.
static void DelayAt(const char* function, int fd, const char* path) {
    char whole[2 * PATH_MAX];
    if (SlowAt(fd, path, whole, sizeof whole))
        Wait(function, whole);
}

static void DelayPath(const char* function, const char* path) {
    DelayAt(function, AT_FDCWD, path);
}

// Delays when the descriptor is open on a slow folder or file.
static void DelayDescriptor(const char* function, int fd) {
    char whole[PATH_MAX];
    pthread_once(&configured, Configure);
    if (prefixLength != 0 && PathOfDescriptor(fd, whole, sizeof whole) && Below(whole))
        Wait(function, whole);
}

// The mode argument of an open that creates.
static mode_t ModeOf(int flags, va_list arguments) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(arguments, mode_t) : 0;
}

EXPORTED DIR* opendir(const char* path) {
    REAL(opendir);
    DelayPath("opendir", path);
    return real_opendir(path);
}

EXPORTED DIR* fdopendir(int fd) {
    REAL(fdopendir);
    DelayDescriptor("fdopendir", fd);
    return real_fdopendir(fd);
}

EXPORTED struct dirent* readdir(DIR* folder) {
    REAL(readdir);
    DelayDescriptor("readdir", dirfd(folder));
    return real_readdir(folder);
}

EXPORTED struct dirent64* readdir64(DIR* folder) {
    REAL(readdir64);
    DelayDescriptor("readdir64", dirfd(folder));
    return real_readdir64(folder);
}

// A call on a path, a path below a folder's descriptor, or an open with its optional mode.
#define PATH_CALL(result, name, Argument)                       \
    EXPORTED result name(const char* path, Argument argument) { \
        REAL(name);                                             \
        DelayPath(#name, path);                                 \
        return real_##name(path, argument);                     \
    }
#define AT_CALL(name, Status)                                                \
    EXPORTED int name(int fd, const char* path, Status* status, int flags) { \
        REAL(name);                                                          \
        DelayAt(#name, fd, path);                                            \
        return real_##name(fd, path, status, flags);                         \
    }
#define OPEN_CALL(name)                                   \
    EXPORTED int name(const char* path, int flags, ...) { \
        REAL(name);                                       \
        va_list arguments;                                \
        va_start(arguments, flags);                       \
        const mode_t mode = ModeOf(flags, arguments);     \
        va_end(arguments);                                \
        DelayPath(#name, path);                           \
        return real_##name(path, flags, mode);            \
    }
#define OPENAT_CALL(name)                                         \
    EXPORTED int name(int fd, const char* path, int flags, ...) { \
        REAL(name);                                               \
        va_list arguments;                                        \
        va_start(arguments, flags);                               \
        const mode_t mode = ModeOf(flags, arguments);             \
        va_end(arguments);                                        \
        DelayAt(#name, fd, path);                                 \
        return real_##name(fd, path, flags, mode);                \
    }
#define FORTIFIED_OPENAT_CALL(name)                          \
    int name(int fd, const char* path, int flags);           \
    EXPORTED int name(int fd, const char* path, int flags) { \
        REAL(name);                                          \
        DelayAt(#name, fd, path);                            \
        return real_##name(fd, path, flags);                 \
    }

PATH_CALL(int, stat, struct stat*)
PATH_CALL(int, stat64, struct stat64*)
PATH_CALL(int, lstat, struct stat*)
PATH_CALL(int, lstat64, struct stat64*)
AT_CALL(fstatat, struct stat)
AT_CALL(fstatat64, struct stat64)

EXPORTED int statx(int fd, const char* path, int flags, unsigned mask, struct statx* status) {
    REAL(statx);
    DelayAt("statx", fd, path);
    return real_statx(fd, path, flags, mask, status);
}

OPEN_CALL(open)
OPEN_CALL(open64)
OPENAT_CALL(openat)
OPENAT_CALL(openat64)
// The fortified opens that a program built with _FORTIFY_SOURCE calls without a mode.
int __open_2(const char* path, int flags);
int __open64_2(const char* path, int flags);
PATH_CALL(int, __open_2, int)
PATH_CALL(int, __open64_2, int)
FORTIFIED_OPENAT_CALL(__openat_2)
FORTIFIED_OPENAT_CALL(__openat64_2)

PATH_CALL(FILE*, fopen, const char*)
PATH_CALL(FILE*, fopen64, const char*)
