// Destroying many siblings: 100,000 children of one parent (and 100,000 scene roots) destroyed one by one in a frame,
// then the parent itself. Removing a child from its parent is O(1), so the whole costs O(n); the goal is under
// 0.5 s for 100,000 in the release build (a quadratic removal took seconds). A run over the goal reports an error.
#include "engine/core/log.h"
#include "engine/scene/registry.h"
#include "engine/scene/world.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string_view>
#include <vector>

namespace {

constexpr double kGoalSeconds = 0.5;

class Marker : public engine::Component {};

void CheckGoal(benchmark::State& state, double seconds) {
    state.counters["seconds_per_100k"] = seconds * 100000.0 / static_cast<double>(state.range(0));
    if (seconds * 100000.0 / static_cast<double>(state.range(0)) > kGoalSeconds) {
        state.SkipWithError("destroying the siblings took longer than the goal");
    }
}

void BM_DestroyChildrenOneByOne(benchmark::State& state) {
    engine::Registry registry;
    registry.Component<Marker>("Marker");
    const auto count = static_cast<size_t>(state.range(0));
    double worst = 0;
    for (auto _ : state) {
        engine::World world(registry);
        engine::Object& parent = world.CreateObject("Parent");
        std::vector<engine::Object*> children;
        children.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            children.push_back(&world.CreateObject("Child", &parent.GetTransform()));
            children.back()->AddComponent<Marker>();
        }
        const auto start = std::chrono::steady_clock::now();
        // In creation order: a removal that searched or shifted the list would make this quadratic.
        for (engine::Object* child : children) {
            world.Destroy(*child);
        }
        world.Step(1.0f / 60);
        world.DestroyImmediate(parent);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        worst = std::max(worst, seconds);
    }
    CheckGoal(state, worst);
}
BENCHMARK(BM_DestroyChildrenOneByOne)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();

void BM_UnloadSceneRoots(benchmark::State& state) {
    engine::Registry registry;
    registry.Component<Marker>("Marker");
    const auto count = static_cast<size_t>(state.range(0));
    double worst = 0;
    for (auto _ : state) {
        auto world = std::make_unique<engine::World>(registry);
        for (size_t i = 0; i < count; ++i) {
            world->CreateObject("Root").AddComponent<Marker>();
        }
        const auto start = std::chrono::steady_clock::now();
        world.reset();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        worst = std::max(worst, seconds);
    }
    CheckGoal(state, worst);
}
BENCHMARK(BM_UnloadSceneRoots)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

} // namespace

int main(int argc, char** argv) {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
