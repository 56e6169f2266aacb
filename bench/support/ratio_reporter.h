#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

/// Console reporter that remembers each benchmark's time per iteration, so that a pair can be printed as a ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean") {
                means_[name] = run.GetAdjustedRealTime();
            } else if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                times_[name] = run.real_accumulated_time / static_cast<double>(run.iterations);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    /// Time per iteration of the last run of a benchmark, or the mean when repetitions were asked for; 0 when absent.
    double Time(const std::string& name) const {
        const auto mean = means_.find(name);
        if (mean != means_.end()) {
            return mean->second;
        }
        const auto last = times_.find(name);
        return last != times_.end() ? last->second : 0.0;
    }

private:
    std::map<std::string, double> times_;
    std::map<std::string, double> means_;
};

/// Runs every benchmark and prints "label = A / B (goal)" for the two named ones.
inline int RunAndPrintRatio(int argc, char** argv, const std::string& a, const std::string& b, const char* label,
                            const char* goal) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double timeA = reporter.Time(a);
    const double timeB = reporter.Time(b);
    if (timeA > 0.0 && timeB > 0.0) {
        std::printf("%s = %.3f (%s)\n", label, timeA / timeB, goal);
    }
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
