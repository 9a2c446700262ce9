// A picture read for PictureReader that tests can hold back, and that notes what it read where.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "slideshow/picture_reader.h"

// Picture reads that the test holds back: a read of a held name waits until the test lets it go
// or the read is cancelled. Every read notes the name and the thread it ran on.
class HeldReads {
public:
    PictureReader::ReadFunction Function() {
        return [this](const CString& path, const std::atomic<bool>* cancel) {
            const std::string name = path.str().substr(path.str().rfind('/') + 1);
            std::unique_lock lock(mutex_);
            names_.push_back(name);
            threads_.push_back(std::this_thread::get_id());
            while (held_ == name && !cancel->load()) {
                changed_.wait_for(lock, std::chrono::milliseconds(1));
            }
            cancelled_ = cancelled_ || cancel->load();
            lock.unlock();
            return PictureReader::ReadPicture(path, cancel);
        };
    }
    void Hold(const std::string& name) {
        std::lock_guard lock(mutex_);
        held_ = name;
    }
    void Release() {
        std::lock_guard lock(mutex_);
        held_.clear();
        changed_.notify_all();
    }
    // Waits until `count` reads have begun.
    void WaitForReads(std::size_t count) {
        std::unique_lock lock(mutex_);
        while (names_.size() < count)
            changed_.wait_for(lock, std::chrono::milliseconds(1));
    }
    std::vector<std::string> Names() {
        std::lock_guard lock(mutex_);
        return names_;
    }
    std::vector<std::thread::id> Threads() {
        std::lock_guard lock(mutex_);
        return threads_;
    }
    bool SawCancel() {
        std::lock_guard lock(mutex_);
        return cancelled_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string held_;
    std::vector<std::string> names_;
    std::vector<std::thread::id> threads_;
    bool cancelled_ = false;
};
