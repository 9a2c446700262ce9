// Memory shared with the X server (MIT-SHM): an image written into it reaches the server without
// passing through the connection, which for a full-screen frame is the difference between a
// fraction of a millisecond and tens of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

struct xcb_connection_t;

class X11SharedSegment {
public:
    // A segment of `bytes` that the server has attached; null when the server has no MIT-SHM,
    // refuses to attach it (a server on another machine cannot reach our memory) or the system
    // gives no segment of that size. The segment is already marked for removal, so that it goes
    // with the last process that has it attached, however the program ends.
    static std::unique_ptr<X11SharedSegment> Attach(xcb_connection_t* connection,
                                                    std::size_t bytes);
    ~X11SharedSegment();
    X11SharedSegment(const X11SharedSegment&) = delete;
    X11SharedSegment& operator=(const X11SharedSegment&) = delete;

    std::size_t Bytes() const { return bytes_; }
    // The segment's memory, to be written only after WaitUntilRead.
    std::uint32_t* Words() { return static_cast<std::uint32_t*>(memory_); }

    // Puts the width × height pixels at the start of the segment (rows packed, in the server's
    // byte order) at (x, y) of the drawable; the server reads them some time later.
    void Put(std::uint32_t drawable, std::uint32_t gc, std::uint8_t depth, int width, int height,
             int x, int y);
    // Waits until the server has read what the last Put put, so that the segment may be written.
    void WaitUntilRead();

private:
    X11SharedSegment(xcb_connection_t* connection, void* memory, std::size_t bytes);

    xcb_connection_t* connection_;
    void* memory_;
    std::size_t bytes_;
    std::uint32_t id_;
    // The round trip sent after the last Put, whose reply is not taken yet.
    std::optional<unsigned int> readSequence_;
};
