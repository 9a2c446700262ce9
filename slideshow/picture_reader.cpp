#include "slideshow/picture_reader.h"

#include <algorithm>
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
    // One show's requests and what was read for it.
    struct Slot {
        ReadFunction read = &PictureReader::ReadPicture;
        FrameFunction makeFrame;
        NoteFunction makeNote;

        // `requested` is the serial of the newest request, `finished` the one whose picture waits
        // in `picture`; the slot waits for a read while the two differ.
        std::uint64_t requested = 0;
        CString requestedPath;
        std::uint64_t finished = 0;
        std::unique_ptr<CImageFile> picture;
        std::unique_ptr<ShowFrame> frame;  // instead of the picture, with a frame function
        CString note;                      // the picture's or the frame's

        bool Waiting() const { return requested != finished; }
    };

    std::mutex mutex;
    std::condition_variable changed;
    std::map<int, Slot> slots;
    // Requests of every slot are numbered in the order asked, so that the oldest is read first.
    std::uint64_t lastSerial = 0;
    // The request the thread works on (0: none) and its slot.
    std::uint64_t reading = 0;
    int readingSlot = 0;
    bool telling = false;  // a finished read's message is being posted

    std::atomic<bool> cancel{false};  // the read in progress should stop
    bool stop = false;                // the thread should end
    bool threadEnded = false;

    HWND notifyWindow = nullptr;
    UINT notifyMessage = 0;

    // With the mutex held: stops the slot's read in progress and frees its picture not taken,
    // before a new request or none.
    void DropCurrent(int slotIndex, Slot& slot) {
        if (reading != 0 && readingSlot == slotIndex)
            cancel.store(true, std::memory_order_relaxed);
        slot.picture.reset();
        slot.frame.reset();
        slot.note = CString();
    }

    // With the mutex held: the slot whose request waits longest for the thread, else null.
    std::map<int, Slot>::iterator OldestRequest() {
        auto oldest = slots.end();
        for (auto it = slots.begin(); it != slots.end(); ++it) {
            if (it->second.Waiting() &&
                (oldest == slots.end() || it->second.requested < oldest->second.requested))
                oldest = it;
        }
        return oldest;
    }

    bool Idle() const {
        return reading == 0 && !telling &&
               std::none_of(slots.begin(), slots.end(),
                            [](const auto& s) { return s.second.Waiting(); });
    }

    // The thread: takes the oldest request, reads it unlocked, keeps the picture when no newer
    // request of its slot came meanwhile.
    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return stop || OldestRequest() != slots.end(); });
            if (stop)
                break;
            const auto asked = OldestRequest();
            const int slotIndex = asked->first;
            Slot& slot = asked->second;  // slots are never erased
            const std::uint64_t serial = slot.requested;
            const CString path = slot.requestedPath;
            const ReadFunction readNow = slot.read;
            const FrameFunction frameNow = slot.makeFrame;
            const NoteFunction noteNow = slot.makeNote;
            reading = serial;
            readingSlot = slotIndex;
            cancel.store(false, std::memory_order_relaxed);
            lock.unlock();
            std::unique_ptr<CImageFile> result(readNow(path, &cancel));
            std::unique_ptr<ShowFrame> made;
            if (frameNow && result && !cancel.load(std::memory_order_relaxed)) {
                made = std::make_unique<ShowFrame>(frameNow(*result));
                result.reset();
            }
            CString noted;
            if (noteNow && !cancel.load(std::memory_order_relaxed))
                noted = noteNow(path);
            lock.lock();
            reading = 0;
            if (stop || serial != slot.requested) {
                changed.notify_all();  // cancelled or replaced: nobody wants it
                continue;
            }
            slot.picture = std::move(result);
            slot.frame = std::move(made);
            slot.note = std::move(noted);
            slot.finished = serial;
            const HWND window = notifyWindow;
            const UINT message = notifyMessage;
            if (window) {
                telling = true;
                lock.unlock();
                PostMessageFromAnyThread(window, message, static_cast<WPARAM>(slotIndex), 0);
                lock.lock();
                telling = false;
            }
            changed.notify_all();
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

void PictureReader::Start(int slot, const CString& path) {
    EnsureThread();
    std::lock_guard lock(shared_->mutex);
    Shared::Slot& asked = shared_->slots[slot];
    shared_->DropCurrent(slot, asked);
    asked.requestedPath = path;
    asked.requested = ++shared_->lastSerial;
    shared_->changed.notify_all();
}

CImageFile* PictureReader::Take(int slot) {
    std::lock_guard lock(shared_->mutex);
    const auto found = shared_->slots.find(slot);
    if (found == shared_->slots.end() || found->second.Waiting() || !found->second.picture)
        return nullptr;
    takenNotes_[slot] = std::move(found->second.note);
    return found->second.picture.release();
}

std::unique_ptr<ShowFrame> PictureReader::TakeFrame(int slot) {
    std::lock_guard lock(shared_->mutex);
    const auto found = shared_->slots.find(slot);
    if (found == shared_->slots.end() || found->second.Waiting() || !found->second.frame)
        return nullptr;
    takenNotes_[slot] = std::move(found->second.note);
    return std::move(found->second.frame);
}

bool PictureReader::Busy(int slot) const {
    std::lock_guard lock(shared_->mutex);
    const auto found = shared_->slots.find(slot);
    return found != shared_->slots.end() && found->second.Waiting();
}

void PictureReader::Cancel(int slot) {
    std::lock_guard lock(shared_->mutex);
    const auto found = shared_->slots.find(slot);
    if (found == shared_->slots.end())
        return;
    shared_->DropCurrent(slot, found->second);
    // A request for nothing, finished at once: the read in progress no longer matches it.
    found->second.finished = found->second.requested = ++shared_->lastSerial;
    shared_->changed.notify_all();
}

void PictureReader::Cancel() {
    std::lock_guard lock(shared_->mutex);
    for (auto& [slot, state] : shared_->slots) {
        shared_->DropCurrent(slot, state);
        state.finished = state.requested = ++shared_->lastSerial;
    }
    shared_->changed.notify_all();
}

void PictureReader::NotifyWindow(HWND window, UINT message) {
    std::lock_guard lock(shared_->mutex);
    shared_->notifyWindow = window;
    shared_->notifyMessage = message;
}

void PictureReader::WaitUntilIdle() {
    std::unique_lock lock(shared_->mutex);
    shared_->changed.wait(lock, [&] { return shared_->Idle(); });
}

void PictureReader::SetReadFunction(int slot, ReadFunction read) {
    std::lock_guard lock(shared_->mutex);
    shared_->slots[slot].read = std::move(read);
}

void PictureReader::SetFrameFunction(int slot, FrameFunction frame) {
    std::lock_guard lock(shared_->mutex);
    shared_->slots[slot].makeFrame = std::move(frame);
}

void PictureReader::SetNoteFunction(int slot, NoteFunction note) {
    std::lock_guard lock(shared_->mutex);
    shared_->slots[slot].makeNote = std::move(note);
}

const CString& PictureReader::TakenNote(int slot) const {
    static const CString none;
    const auto found = takenNotes_.find(slot);
    return found == takenNotes_.end() ? none : found->second;
}

CImageFile* PictureReader::ReadPicture(const CString& path, const std::atomic<bool>* cancel) {
    return new CImageFile(path, IMAGE_FORMAT_UNKNOWN, cancel);
}
