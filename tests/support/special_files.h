// Names that are not regular files: what a plain open or read may wait on for ever (a FIFO
// without a writer, a device that never ends) or cannot read at all. Tests of everything that
// opens a file by name make each of them and expect a quiet failure, not a hang.
#pragma once

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>

enum class SpecialFile { Fifo, Socket, LinkToFifo, LinkToDevice, DanglingLink };

struct SpecialFileKind {
    SpecialFile kind;
    const char* name;
};

inline constexpr SpecialFileKind kSpecialFiles[] = {
    {SpecialFile::Fifo, "FIFO"},
    {SpecialFile::Socket, "socket"},
    {SpecialFile::LinkToFifo, "link to a FIFO"},
    {SpecialFile::LinkToDevice, "link to /dev/zero"},
    {SpecialFile::DanglingLink, "link to nothing"},
};

// Makes `path` as that kind of entry. A link to a FIFO also makes the FIFO, at path + ".fifo".
inline bool MakeSpecialFile(SpecialFile kind, const std::string& path) {
    switch (kind) {
        case SpecialFile::Fifo:
            return mkfifo(path.c_str(), 0600) == 0;
        case SpecialFile::Socket: {
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            if (path.size() >= sizeof(address.sun_path))
                return false;
            std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
            const int s = socket(AF_UNIX, SOCK_STREAM, 0);
            if (s < 0)
                return false;
            // The socket's name stays in the folder after the socket is closed.
            const bool bound =
                bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
            close(s);
            return bound;
        }
        case SpecialFile::LinkToFifo:
            return mkfifo((path + ".fifo").c_str(), 0600) == 0 &&
                   symlink((path + ".fifo").c_str(), path.c_str()) == 0;
        case SpecialFile::LinkToDevice:
            return symlink("/dev/zero", path.c_str()) == 0;
        case SpecialFile::DanglingLink:
            return symlink((path + ".missing").c_str(), path.c_str()) == 0;
    }
    return false;
}

// Ends the test program (SIGALRM) if it is still inside the scope after `seconds`: a call that
// waits for ever on one of these files then fails its test instead of stalling the run.
class HangWatch {
public:
    explicit HangWatch(unsigned seconds) { alarm(seconds); }
    HangWatch(const HangWatch&) = delete;
    HangWatch& operator=(const HangWatch&) = delete;
    ~HangWatch() { alarm(0); }
};
