#include "platform/qt/qt_x11_shm.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstdlib>

std::unique_ptr<X11SharedSegment> X11SharedSegment::Attach(xcb_connection_t* connection,
                                                           std::size_t bytes) {
    if (!connection || bytes == 0)
        return nullptr;
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_shm_id);
    if (!extension || !extension->present)
        return nullptr;
    const int shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (shmid < 0)
        return nullptr;
    void* memory = shmat(shmid, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1)) {
        shmctl(shmid, IPC_RMID, nullptr);
        return nullptr;
    }
    std::unique_ptr<X11SharedSegment> segment(new X11SharedSegment(connection, memory, bytes));
    // The check is a round trip: once it returns, the server has attached the segment or refused
    // it, and it no longer needs the id to find it.
    xcb_generic_error_t* error =
        xcb_request_check(connection, xcb_shm_attach_checked(connection, segment->id_, shmid, 1));
    shmctl(shmid, IPC_RMID, nullptr);
    if (error || xcb_connection_has_error(connection)) {
        std::free(error);
        shmdt(memory);
        segment->memory_ = nullptr;
        return nullptr;
    }
    return segment;
}

X11SharedSegment::X11SharedSegment(xcb_connection_t* connection, void* memory, std::size_t bytes)
    : connection_(connection), memory_(memory), bytes_(bytes), id_(xcb_generate_id(connection)) {}

// The server reads every put before it handles the detach that follows it, and keeps its own
// mapping until then, so the segment may go from this process at once.
X11SharedSegment::~X11SharedSegment() {
    if (!memory_)
        return;
    if (readSequence_)
        xcb_discard_reply(connection_, *readSequence_);
    xcb_shm_detach(connection_, id_);
    xcb_flush(connection_);
    shmdt(memory_);
}

void X11SharedSegment::Put(std::uint32_t drawable, std::uint32_t gc, std::uint8_t depth, int width,
                           int height, int x, int y) {
    const auto w = static_cast<std::uint16_t>(width);
    const auto h = static_cast<std::uint16_t>(height);
    xcb_shm_put_image(connection_, drawable, gc, w, h, 0, 0, w, h, static_cast<std::int16_t>(x),
                      static_cast<std::int16_t>(y), depth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, id_, 0);
    // Any request with a reply will do: the server answers it only after the put before it, and
    // waiting for its reply, unlike for a completion event, does not go through Qt's event queue.
    readSequence_ = xcb_get_input_focus(connection_).sequence;
    xcb_flush(connection_);
}

void X11SharedSegment::WaitUntilRead() {
    if (!readSequence_)
        return;
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus_cookie_t{*readSequence_},
                                        nullptr));
    readSequence_.reset();
}
