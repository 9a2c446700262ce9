// What a process of the machine uses, read from /proc: processor time, context switches, peak
// memory. For benchmarks that measure another program from outside.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

// Processor time (user and system, with that of children waited for) of a process, in seconds;
// -1 when it cannot be read.
inline double ProcessorSeconds(pid_t pid) {
    std::FILE* file = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (!file)
        return -1;
    char text[1024] = {};
    const std::size_t length = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    // The fields after the name, which may hold anything up to its last ')'.
    const std::string stat(text, length);
    const std::size_t end = stat.rfind(')');
    if (end == std::string::npos)
        return -1;
    unsigned long long utime = 0, stime = 0;
    long long cutime = 0, cstime = 0;
    if (std::sscanf(stat.c_str() + end + 1,
                    " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu %lld %lld", &utime,
                    &stime, &cutime, &cstime) != 4)
        return -1;
    return static_cast<double>(utime + stime + cutime + cstime) /
           static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The number from a line "<key>: <number> ..." of a /proc status file; 0 when it has none.
inline long StatusField(const std::string& path, const char* key) {
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file)
        return 0;
    const std::string format = std::string(key) + ": %ld";
    char line[256];
    long value = 0;
    while (std::fgets(line, sizeof line, file)) {
        if (std::sscanf(line, format.c_str(), &value) == 1)
            break;
    }
    std::fclose(file);
    return value;
}

// How often the threads of a process have been switched out: a thread that sleeps has none.
inline long ContextSwitches(pid_t pid) {
    long sum = 0;
    std::error_code error;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        const std::string status = task.path() / "status";
        sum += StatusField(status, "voluntary_ctxt_switches") +
               StatusField(status, "nonvoluntary_ctxt_switches");
    }
    return sum;
}

// The largest resident memory the process has had (VmHWM), in MB; 0 when unknown.
inline double PeakResidentMb(pid_t pid) {
    return StatusField("/proc/" + std::to_string(pid) + "/status", "VmHWM") / 1024.0;
}
