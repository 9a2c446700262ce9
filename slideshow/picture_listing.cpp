#include "slideshow/picture_listing.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/base/idle_priority.h"
#include "platform/window/message_queue.h"

// What the window's thread and the listing thread share; the listing thread holds it too, so that
// it outlives the listing object it was left behind by.
struct PictureListing::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<CString> found;  // names not taken yet
    bool ended = false;
    bool finished = false;  // the thread is past its last message: what WaitUntilDone waits for
    std::atomic<bool> cancel{false};
    bool held = false;  // the listing waits for Release

    HWND notifyWindow = nullptr;
    UINT notifyMessage = 0;
    bool told = false;  // a message is on its way and nothing was taken since

    // With the mutex held: the window learns of news once until it takes them.
    void Tell(std::unique_lock<std::mutex>& lock) {
        if (told || !notifyWindow)
            return;
        told = true;
        const HWND window = notifyWindow;
        const UINT message = notifyMessage;
        lock.unlock();
        PostMessageFromAnyThread(window, message, 0, 0);
        lock.lock();
    }

    // At idle priority: the listing goes on beside the show and never takes a processor from
    // its pictures, the first one above all.
    void Run(const CString& imagePath, const PictureKinds& kinds, const FolderHook& hook) {
        RunCallingThreadWhenIdle();
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return !held || cancel.load(std::memory_order_relaxed); });
        }
        ListPictureTree(imagePath, kinds, cancel,
                        [&](const CString& folder, std::vector<CString>& names) {
                            if (!names.empty()) {
                                std::unique_lock lock(mutex);
                                found.insert(found.end(), std::make_move_iterator(names.begin()),
                                             std::make_move_iterator(names.end()));
                                Tell(lock);
                            }
                            if (hook)
                                hook(folder);
                        });
        std::unique_lock lock(mutex);
        ended = true;
        Tell(lock);
        finished = true;
        changed.notify_all();
    }
};

PictureListing::~PictureListing() {
    Cancel();
}

void PictureListing::Start(const CString& imagePath, const PictureKinds& kinds, FolderHook hook,
                           bool held) {
    Cancel();
    shared_ = std::make_shared<Shared>();
    shared_->held = held;
    // Detached: the thread keeps its own share, and nothing ever waits for it but a driver that
    // asks to (WaitUntilDone).
    std::thread([shared = shared_, imagePath, kinds, hook = std::move(hook)] {
        shared->Run(imagePath, kinds, hook);
    }).detach();
}

bool PictureListing::Take(CStringList& fileList) {
    if (!shared_)
        return true;
    std::lock_guard lock(shared_->mutex);
    for (CString& name : shared_->found)
        fileList.AddTail(std::move(name));
    shared_->found.clear();
    shared_->told = false;
    return shared_->ended;
}

void PictureListing::Release() {
    if (!shared_)
        return;
    std::lock_guard lock(shared_->mutex);
    shared_->held = false;
    shared_->changed.notify_all();
}

void PictureListing::Cancel() {
    if (!shared_)
        return;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->cancel.store(true, std::memory_order_relaxed);
        shared_->changed.notify_all();
        shared_->notifyWindow = nullptr;
        shared_->found.clear();
    }
    shared_.reset();
}

void PictureListing::NotifyWindow(HWND window, UINT message) {
    if (!shared_)
        return;
    std::lock_guard lock(shared_->mutex);
    shared_->notifyWindow = window;
    shared_->notifyMessage = message;
}

void PictureListing::WaitUntilDone() {
    if (!shared_)
        return;
    std::unique_lock lock(shared_->mutex);
    shared_->changed.wait(lock, [&] { return shared_->finished; });
}
