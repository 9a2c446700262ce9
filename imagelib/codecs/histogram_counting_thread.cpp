/*
 * The constructor starts a thread running Count, which sleeps on rowsArrived_ until RowsWritten
 * raises rowsWritten_ past what it has counted, then counts those rows without holding the lock.
 * Finish joins it, or counts on the caller's thread when no thread started. Stop, from the
 * destructor, sets abandoned_ so a waiting Count returns.
 */
#include "imagelib/codecs/histogram_counting_thread.h"

#include <system_error>

HistogramCountingThread::HistogramCountingThread(const std::uint8_t* rgb, std::size_t width,
                                                 std::size_t height,
                                                 const std::atomic<bool>* cancel)
    : rgb_(rgb), width_(width), height_(height), cancel_(cancel) {
    try {
        // The thread uses this, so the destructor's join must run before the members go.
        thread_ = std::thread([this] { Count(); });
    } catch (const std::system_error&) {
        // Without a second thread Finish counts on the caller's.
    }
}

HistogramCountingThread::~HistogramCountingThread() {
    Stop();
}

void HistogramCountingThread::RowsWritten(std::size_t rows) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        rowsWritten_ = rows;
    }
    rowsArrived_.notify_one();
}

bool HistogramCountingThread::Finish() {
    if (!thread_.joinable()) {
        RowsWritten(height_);
        // rowsWritten_ now equals height_, so Count's wait never blocks.
        Count();
        return countedAll_;
    }
    thread_.join();
    return countedAll_;
}

void HistogramCountingThread::Stop() {
    // After Finish has joined, there is nothing to stop.
    if (!thread_.joinable()) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        abandoned_ = true;
    }
    rowsArrived_.notify_one();
    thread_.join();
}

void HistogramCountingThread::Count() {
    std::size_t counted = 0;
    while (counted < height_) {
        std::size_t available = 0;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // The predicate covers spurious wakeups and a notify sent before the wait began.
            rowsArrived_.wait(lock, [&] { return abandoned_ || rowsWritten_ > counted; });
            if (abandoned_) {
                return;
            }
            // Rows past this snapshot wait for the next round, e.g. RowsWritten(5) counts rows 0
            // to 4.
            available = rowsWritten_;
        }
        for (; counted < available; ++counted) {
            if (Cancelled()) {
                return;
            }
            histogram_.CountRow(rgb_ + counted * width_ * 3, width_);
        }
    }
    // Only a full run gets here; with height 0 at once.
    countedAll_ = true;
}
