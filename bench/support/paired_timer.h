#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

namespace bench {

/// Times two pieces of work taken in turns within one run, so that a loaded, shared machine slows both alike: the
/// order flips on every round, and each side's wall and thread CPU time add up separately.
class PairedTimer {
public:
    /// Runs ours and theirs once each, in the order of this round, and adds up their times.
    template <typename Ours, typename Theirs> void Round(Ours&& ours, Theirs&& theirs) {
        if ((rounds_++ & 1) == 0) {
            Measure(ours_, ours);
            Measure(theirs_, theirs);
        } else {
            Measure(theirs_, theirs);
            Measure(ours_, ours);
        }
    }

    /// Publishes both sides' times per round (microseconds) and ours / theirs by wall and CPU time as counters.
    void Report(benchmark::State& state) const {
        if (rounds_ == 0 || theirs_.wall <= 0 || theirs_.cpu <= 0) {
            return;
        }
        const double rounds = static_cast<double>(rounds_);
        state.counters["ours_us"] = ours_.cpu / rounds * 1e6;
        state.counters["theirs_us"] = theirs_.cpu / rounds * 1e6;
        state.counters["ratio_wall"] = ours_.wall / theirs_.wall;
        state.counters["ratio_cpu"] = ours_.cpu / theirs_.cpu;
    }

    /// Prints "label = ratio wall, ratio cpu (goal)" for the whole run.
    void Print(const char* label, const char* goal) const {
        if (theirs_.wall > 0 && theirs_.cpu > 0) {
            std::printf("%s = %.3f wall, %.3f cpu over %lld rounds (%s)\n", label, ours_.wall / theirs_.wall,
                        ours_.cpu / theirs_.cpu, static_cast<long long>(rounds_), goal);
        }
    }

private:
    struct Totals {
        double wall = 0;
        double cpu = 0;
    };

    static double ThreadCpuSeconds() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    }

    template <typename Work> static void Measure(Totals& totals, Work& work) {
        const auto wallStart = std::chrono::steady_clock::now();
        const double cpuStart = ThreadCpuSeconds();
        work();
        totals.cpu += ThreadCpuSeconds() - cpuStart;
        totals.wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    }

    Totals ours_;
    Totals theirs_;
    long long rounds_ = 0;
};

} // namespace bench
