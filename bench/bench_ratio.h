// Runs the benchmarks of a program and then prints, for each pair of (ours, reference) names,
// the ratio of their CPU times per iteration: "ratio <ours>/<reference>: 1.23". CPU time, because
// the machines we measure on are shared and their wall-clock times swing with the other load;
// wall-clock time only where the reference is another program, whose CPU time this one never
// sees.
#pragma once

#include <benchmark/benchmark.h>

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
                seconds_[run.benchmark_name()] =
                    (wallClock_ ? run.real_accumulated_time : run.cpu_accumulated_time) /
                    run.iterations;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // The ratio ours/reference, or a negative number when one of them did not run.
    double Ratio(const std::string& ours, const std::string& reference) const {
        auto a = seconds_.find(ours);
        auto b = seconds_.find(reference);
        if (a == seconds_.end() || b == seconds_.end() || b->second <= 0)
            return -1;
        return a->second / b->second;
    }

private:
    bool wallClock_;
    std::map<std::string, double> seconds_;
};

// benchmark::Initialize for benchmarks whose one run takes a good part of a second: each is
// measured for `seconds` by default, so that several runs count; a --benchmark_min_time on the
// command line still wins.
inline void InitializeMeasuringFor(int argc, char** argv, const char* seconds) {
    std::vector<char*> arguments(argv, argv + argc);
    std::string minTime = std::string("--benchmark_min_time=") + seconds;
    arguments.insert(arguments.begin() + 1, minTime.data());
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
