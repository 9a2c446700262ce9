// Counts the colours of a picture's rows on a thread of its own while another thread is still
// writing the rows below them, so that the count costs the writing thread no time.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>

#include "imagelib/codecs/jpeg_colour_quantiser.h"

class HistogramCountingThread {
public:
    // `rgb` holds `height` rows of `width` red-green-blue pixels, top line first; the thread
    // counts a row once RowsWritten says it is there, and stops early when `cancel` (may be null)
    // is set.
    HistogramCountingThread(const std::uint8_t* rgb, std::size_t width, std::size_t height,
                            const std::atomic<bool>* cancel);
    // Abandons the count and waits for the thread.
    ~HistogramCountingThread();
    HistogramCountingThread(const HistogramCountingThread&) = delete;
    HistogramCountingThread& operator=(const HistogramCountingThread&) = delete;

    // The first `rows` rows are written and will not change.
    void RowsWritten(std::size_t rows);
    // Waits for the thread; true when it counted every row, false when it stopped early (the
    // read was cancelled, or the thread could not be started).
    bool Finish();
    const ColourHistogram& Histogram() const { return histogram_; }

private:
    void Count();
    bool Cancelled() const {
        return cancel_ != nullptr && cancel_->load(std::memory_order_relaxed);
    }
    void Stop();

    const std::uint8_t* rgb_;
    std::size_t width_;
    std::size_t height_;
    const std::atomic<bool>* cancel_;
    ColourHistogram histogram_;

    std::mutex mutex_;
    std::condition_variable rowsArrived_;
    std::size_t rowsWritten_ = 0;  // under mutex_
    bool abandoned_ = false;       // under mutex_
    bool countedAll_ = false;      // set by the thread, read after it ended
    std::thread thread_;
};
