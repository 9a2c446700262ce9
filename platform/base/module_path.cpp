#include "platform/base/module_path.h"

#include <unistd.h>

#include <cstring>
#include <string>

// readlink does not say when it cut the text, so grow the buffer until the link fits with room.
std::string RunningProgramPath() {
    std::string path(256, '\0');
    for (;;) {
        ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0)
            return {};
        if (static_cast<std::size_t>(length) < path.size()) {
            path.resize(static_cast<std::size_t>(length));
            return path;
        }
        path.resize(path.size() * 2);
    }
}

DWORD GetModuleFileNameA(HMODULE module, char* buffer, DWORD size) {
    if (module)
        return 0;
    std::string path = RunningProgramPath();
    if (path.empty())
        return 0;
    if (path.size() >= size || !buffer) {
        if (buffer && size > 0)
            buffer[0] = '\0';
        return static_cast<DWORD>(path.size() + 1);
    }
    std::memcpy(buffer, path.data(), path.size() + 1);
    return static_cast<DWORD>(path.size());
}
