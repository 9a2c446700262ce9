// Timers of the Qt display: one QTimer per running timer, reporting to the core.
#pragma once

#include <QTimer>
#include <cstdint>
#include <map>
#include <memory>

#include "platform/base/win_types.h"

class QtTimers {
public:
    bool Start(std::uint64_t key, UINT milliseconds);
    void Stop(std::uint64_t key) { timers_.erase(key); }

private:
    std::map<std::uint64_t, std::unique_ptr<QTimer>> timers_;
};
