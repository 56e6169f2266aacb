#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

namespace bench {

/// Times one frame per iteration: match.PrepareFrame() runs untimed (a match may restart there), match.Step() is
/// timed. Reports the mean frame in milliseconds and as a percentage of a 120 Hz frame budget.
template <typename Match> void MeasureFrameBudget(benchmark::State& state, Match& match) {
    constexpr double kBudgetSeconds = 1.0 / 120.0;
    double seconds = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        match.PrepareFrame();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        match.Step();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++frames;
    }
    const double perFrame = frames > 0 ? seconds / static_cast<double>(frames) : 0.0;
    state.counters["frame_ms"] = perFrame * 1000.0;
    state.counters["of_120Hz_budget_pct"] = 100.0 * perFrame / kBudgetSeconds;
}

} // namespace bench
