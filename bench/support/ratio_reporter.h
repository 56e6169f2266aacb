#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

/// Console reporter that remembers each benchmark's wall and CPU time per iteration, so that a pair can be printed
/// as a ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    /// Wall and CPU seconds per iteration.
    struct Times {
        double wall = 0.0;
        double cpu = 0.0;
    };

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean") {
                means_[name] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
            } else if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                const double iterations = static_cast<double>(run.iterations);
                times_[name] = {run.real_accumulated_time / iterations, run.cpu_accumulated_time / iterations};
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    /// Times per iteration of the last run of a benchmark, or the means when repetitions were asked for; zero when
    /// absent.
    Times Time(const std::string& name) const {
        const auto mean = means_.find(name);
        if (mean != means_.end()) {
            return mean->second;
        }
        const auto last = times_.find(name);
        return last != times_.end() ? last->second : Times{};
    }

private:
    std::map<std::string, Times> times_;
    std::map<std::string, Times> means_;
};

/// Runs every benchmark and prints "label = A / B (goal)" for the two named ones, by wall and by CPU time.
inline int RunAndPrintRatio(int argc, char** argv, const std::string& a, const std::string& b, const char* label,
                            const char* goal) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const RatioReporter::Times timeA = reporter.Time(a);
    const RatioReporter::Times timeB = reporter.Time(b);
    if (timeA.wall > 0.0 && timeB.wall > 0.0) {
        std::printf("%s = %.3f wall (%s)\n", label, timeA.wall / timeB.wall, goal);
    }
    if (timeA.cpu > 0.0 && timeB.cpu > 0.0) {
        std::printf("%s = %.3f cpu (%s)\n", label, timeA.cpu / timeB.cpu, goal);
    }
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
