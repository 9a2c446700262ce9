// A folder hook for PictureListing that tests can hold back, and that notes the folders listed.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "slideshow/picture_listing.h"

// After the listing has searched a held folder, it waits in the hook until the test lets it go.
// The object must outlive the listing's use of the hook: ~HeldFolders waits until no listing is
// in it.
class HeldFolders {
public:
    ~HeldFolders() {
        Release();
        WaitUntilOut();
    }
    PictureListing::FolderHook Hook() {
        return [this](const CString& folder) {
            std::unique_lock lock(mutex_);
            folders_.push_back(folder.str());
            ++inside_;
            changed_.notify_all();
            changed_.wait(lock, [&] { return held_ != folder.str(); });
            --inside_;
            changed_.notify_all();
        };
    }
    void Hold(const std::string& folder) {
        std::lock_guard lock(mutex_);
        held_ = folder;
    }
    void Release() {
        std::lock_guard lock(mutex_);
        held_ = kNone;
        changed_.notify_all();
    }
    // Waits until the listing waits in the held folder's hook.
    void WaitUntilHeld() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock,
                      [&] { return inside_ > 0 && !folders_.empty() && folders_.back() == held_; });
    }
    // Waits until no listing is in the hook.
    void WaitUntilOut() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return inside_ == 0; });
    }
    // Whether the listing still waits in the hook.
    bool Holding() {
        std::lock_guard lock(mutex_);
        return inside_ > 0;
    }
    std::vector<std::string> Folders() {
        std::lock_guard lock(mutex_);
        return folders_;
    }

private:
    static constexpr const char* kNone = "\n";  // no folder is named so
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string held_ = kNone;
    std::vector<std::string> folders_;
    int inside_ = 0;
};
