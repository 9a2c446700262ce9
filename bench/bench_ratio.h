// Runs the benchmarks of a program and then prints, for each pair of (ours, reference) names,
// the ratio of their CPU times per iteration: "ratio <ours>/<reference>: 1.23". CPU time, because
// the machines we measure on are shared and their wall-clock times swing with the other load;
// wall-clock time only where the reference is another program, whose CPU time this one never
// sees. With repetitions, the ratio is of each one's median.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(bool wallClock = false) : wallClock_(wallClock) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.iterations > 0 && run.run_type == Run::RT_Iteration) {
                seconds_[run.benchmark_name()].push_back(
                    (wallClock_ ? run.real_accumulated_time : run.cpu_accumulated_time) /
                    static_cast<double>(run.iterations));
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // The ratio ours/reference, or a negative number when one of them did not run.
    double Ratio(const std::string& ours, const std::string& reference) const {
        auto a = seconds_.find(ours);
        auto b = seconds_.find(reference);
        if (a == seconds_.end() || b == seconds_.end())
            return -1;
        const double base = Median(b->second);
        return base > 0 ? Median(a->second) / base : -1;
    }

private:
    static double Median(std::vector<double> values) {
        std::sort(values.begin(), values.end());
        const std::size_t middle = values.size() / 2;
        return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    }

    bool wallClock_;
    std::map<std::string, std::vector<double>> seconds_;
};

// benchmark::Initialize for benchmarks whose one run takes a good part of a second: each is
// measured for `seconds` in all, in kMeasuringRepetitions repetitions that run interleaved in a
// random order with the other benchmarks' (so that a slow spell of a shared machine falls on ours
// and the reference alike, and their medians leave it out). Options on the command line still
// win.
inline constexpr int kMeasuringRepetitions = 5;

inline void InitializeMeasuringFor(int argc, char** argv, double seconds) {
    std::vector<char*> arguments(argv, argv + argc);
    char minTime[64];
    std::snprintf(minTime, sizeof minTime, "--benchmark_min_time=%g",
                  seconds / kMeasuringRepetitions);
    std::string repetitions = "--benchmark_repetitions=" + std::to_string(kMeasuringRepetitions);
    std::string interleaving = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, {minTime, repetitions.data(), interleaving.data()});
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
}

// Use in main after benchmark::Initialize: runs everything and prints each pair's ratio.
inline int RunAndPrintRatios(const std::vector<std::pair<std::string, std::string>>& pairs,
                             bool wallClock = false) {
    RatioReporter reporter(wallClock);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& [ours, reference] : pairs) {
        std::printf("ratio %s/%s: %.2f\n", ours.c_str(), reference.c_str(),
                    reporter.Ratio(ours, reference));
    }
    benchmark::Shutdown();
    return 0;
}
