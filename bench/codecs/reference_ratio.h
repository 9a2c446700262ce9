// Runs the registered benchmarks and prints, for each pair, the ratio of our time to the
// reference's time (below 1 means ours is faster). CPU time: the machine may be shared.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

struct RatioPair {
    std::string label;
    std::string ours;  // benchmark names as registered
    std::string reference;
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // The mean of the repetitions when there are several, else the one run.
        for (const Run& run : runs) {
            const bool mean = run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean";
            if (mean || (run.run_type == Run::RT_Iteration && run.repetitions <= 1)) {
                times_[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios(const std::vector<RatioPair>& pairs) const {
        for (const RatioPair& pair : pairs) {
            const auto ours = times_.find(pair.ours);
            const auto reference = times_.find(pair.reference);
            if (ours != times_.end() && reference != times_.end() && reference->second > 0) {
                std::printf("%s: ratio ours/reference = %.3f\n", pair.label.c_str(),
                            ours->second / reference->second);
            }
        }
    }

private:
    std::map<std::string, double> times_;
};
