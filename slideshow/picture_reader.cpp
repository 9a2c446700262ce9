#include "slideshow/picture_reader.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "imagelib/image_file.h"
#include "platform/window/message_queue.h"

namespace {

// How long the destructor waits for a cancelled read to notice before leaving the thread to end
// alone: a decode notices within a row, a file system that hangs never does.
constexpr auto kStopWait = std::chrono::milliseconds(200);

}  // namespace

// What the window's thread and the reading thread share; the reading thread holds it too, so it
// outlives a reader object that leaves the thread behind.
struct PictureReader::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    ReadFunction read = &PictureReader::ReadPicture;
    FrameFunction makeFrame;
    NoteFunction makeNote;

    // Requests are numbered; `requested` is the newest, `reading` the one the thread works on
    // (0: none), `finished` the one whose picture waits in `picture`.
    std::uint64_t requested = 0;
    CString requestedPath;
    std::uint64_t reading = 0;
    std::uint64_t finished = 0;
    CImageFile* picture = nullptr;
    std::unique_ptr<ShowFrame> frame;  // instead of the picture, with a frame function
    CString note;                      // the picture's or the frame's

    std::atomic<bool> cancel{false};  // the read in progress should stop
    bool stop = false;                // the thread should end
    bool threadEnded = false;

    HWND notifyWindow = nullptr;
    UINT notifyMessage = 0;

    ~Shared() { delete picture; }

    // With the mutex held: stops the read in progress and frees the picture not taken, before a
    // new request or none.
    void DropCurrent() {
        if (reading != 0)
            cancel.store(true, std::memory_order_relaxed);
        delete picture;
        picture = nullptr;
        frame.reset();
        note = CString();
    }

    // The thread: takes the newest request, reads it unlocked, keeps the picture when no newer
    // request came meanwhile.
    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return stop || requested > finished; });
            if (stop)
                break;
            const std::uint64_t serial = requested;
            const CString path = requestedPath;
            const ReadFunction readNow = read;
            const FrameFunction frameNow = makeFrame;
            const NoteFunction noteNow = makeNote;
            reading = serial;
            cancel.store(false, std::memory_order_relaxed);
            lock.unlock();
            CImageFile* result = readNow(path, &cancel);
            std::unique_ptr<ShowFrame> made;
            if (frameNow && result && !cancel.load(std::memory_order_relaxed)) {
                made = std::make_unique<ShowFrame>(frameNow(*result));
                delete result;
                result = nullptr;
            }
            CString noted;
            if (noteNow && !cancel.load(std::memory_order_relaxed))
                noted = noteNow(path);
            lock.lock();
            reading = 0;
            if (stop || serial != requested) {
                delete result;  // cancelled or replaced: nobody wants it
                changed.notify_all();
                continue;
            }
            delete picture;
            picture = result;
            frame = std::move(made);
            note = std::move(noted);
            finished = serial;
            const HWND window = notifyWindow;
            const UINT message = notifyMessage;
            changed.notify_all();
            if (window) {
                lock.unlock();
                PostMessageFromAnyThread(window, message, 0, 0);
                lock.lock();
            }
        }
        threadEnded = true;
        changed.notify_all();
    }
};

PictureReader::PictureReader() : shared_(std::make_shared<Shared>()) {}

PictureReader::~PictureReader() {
    std::unique_lock lock(shared_->mutex);
    shared_->stop = true;
    shared_->cancel.store(true, std::memory_order_relaxed);
    shared_->notifyWindow = nullptr;
    shared_->changed.notify_all();
    if (!thread_.joinable())
        return;
    const bool ended =
        shared_->changed.wait_for(lock, kStopWait, [&] { return shared_->threadEnded; });
    lock.unlock();
    // A thread left behind keeps its own share of the state.
    if (ended) {
        thread_.join();
    } else {
        thread_.detach();
    }
}

void PictureReader::EnsureThread() {
    if (thread_.joinable())
        return;
    thread_ = std::thread([shared = shared_] { shared->Run(); });
}

void PictureReader::Start(const CString& path) {
    EnsureThread();
    std::lock_guard lock(shared_->mutex);
    shared_->DropCurrent();
    shared_->requestedPath = path;
    ++shared_->requested;
    shared_->changed.notify_all();
}

CImageFile* PictureReader::Take() {
    std::lock_guard lock(shared_->mutex);
    if (shared_->finished != shared_->requested)
        return nullptr;
    CImageFile* picture = shared_->picture;
    shared_->picture = nullptr;
    if (picture)
        takenNote_ = std::move(shared_->note);
    return picture;
}

std::unique_ptr<ShowFrame> PictureReader::TakeFrame() {
    std::lock_guard lock(shared_->mutex);
    if (shared_->finished != shared_->requested || !shared_->frame)
        return nullptr;
    takenNote_ = std::move(shared_->note);
    return std::move(shared_->frame);
}

bool PictureReader::Busy() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->finished != shared_->requested;
}

void PictureReader::Cancel() {
    std::lock_guard lock(shared_->mutex);
    shared_->DropCurrent();
    // A request for nothing, finished at once: the read in progress no longer matches it.
    shared_->finished = ++shared_->requested;
    shared_->changed.notify_all();
}

void PictureReader::NotifyWindow(HWND window, UINT message) {
    std::lock_guard lock(shared_->mutex);
    shared_->notifyWindow = window;
    shared_->notifyMessage = message;
}

void PictureReader::WaitUntilIdle() {
    std::unique_lock lock(shared_->mutex);
    shared_->changed.wait(
        lock, [&] { return shared_->reading == 0 && shared_->finished == shared_->requested; });
}

void PictureReader::SetReadFunction(ReadFunction read) {
    std::lock_guard lock(shared_->mutex);
    shared_->read = std::move(read);
}

void PictureReader::SetFrameFunction(FrameFunction frame) {
    std::lock_guard lock(shared_->mutex);
    shared_->makeFrame = std::move(frame);
}

void PictureReader::SetNoteFunction(NoteFunction note) {
    std::lock_guard lock(shared_->mutex);
    shared_->makeNote = std::move(note);
}

CImageFile* PictureReader::ReadPicture(const CString& path, const std::atomic<bool>* cancel) {
    return new CImageFile(path, IMAGE_FORMAT_UNKNOWN, cancel);
}
