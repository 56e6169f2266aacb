#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>

namespace bench {

/// CPU time of the whole process in seconds, every thread counted (Mesa's llvmpipe draws on several).
inline double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// Times one frame per iteration: match.PrepareFrame() runs untimed (a match may restart there), match.Step() is
/// timed. Reports the mean frame's wall time and the CPU time of all threads, in milliseconds and as a percentage
/// of a 120 Hz frame budget, and the worst single frame by wall time.
template <typename Match> void MeasureFrameBudget(benchmark::State& state, Match& match) {
    constexpr double kBudgetSeconds = 1.0 / 120.0;
    double seconds = 0;
    double cpuSeconds = 0;
    int64_t frames = 0;
    double worstSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        match.PrepareFrame();
        state.ResumeTiming();
        const double cpuStart = ProcessCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        match.Step();
        const double frameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        seconds += frameSeconds;
        worstSeconds = std::max(worstSeconds, frameSeconds);
        cpuSeconds += ProcessCpuSeconds() - cpuStart;
        ++frames;
    }
    const double perFrame = frames > 0 ? seconds / static_cast<double>(frames) : 0.0;
    const double cpuPerFrame = frames > 0 ? cpuSeconds / static_cast<double>(frames) : 0.0;
    state.counters["frame_ms"] = perFrame * 1000.0;
    state.counters["of_120Hz_budget_pct"] = 100.0 * perFrame / kBudgetSeconds;
    state.counters["cpu_ms"] = cpuPerFrame * 1000.0;
    state.counters["cpu_of_120Hz_budget_pct"] = 100.0 * cpuPerFrame / kBudgetSeconds;
    state.counters["worst_frame_ms"] = worstSeconds * 1000.0;
    state.counters["worst_of_120Hz_budget_pct"] = 100.0 * worstSeconds / kBudgetSeconds;
}

} // namespace bench
