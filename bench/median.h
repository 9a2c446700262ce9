// Summaries of timings that benchmarks measure from outside, a run at a time.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

// The middle value (the upper of the two middle ones when even), or -1 when there are none.
inline double Median(std::vector<double> values) {
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

inline double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}
