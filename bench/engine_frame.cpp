// Costs of the engine host's frame: the update pass against a plain loop of virtual calls, cloning and
// destroying templates, and resuming routines. Prints update pass / plain loop, both taken in turns in one run
// (goal <= 1.3).
#include "engine/core/log.h"
#include "engine/scene/registry.h"
#include "engine/scene/world.h"
#include "support/paired_timer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kObjects = 10000;

class Ticker : public engine::Component {
public:
    int ticks = 0;
    void OnUpdate() override { ++ticks; }
};

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Tick() = 0;
};

struct PlainTicker : PlainBase {
    int ticks = 0;
    void Tick() override { ++ticks; }
};

// A second implementation keeps the compiler from turning the baseline's virtual calls into inlined increments, so
// that the baseline is what it claims to be: a loop of real virtual calls.
struct PlainCounter : PlainBase {
    long long counted = 0;
    void Tick() override { counted += 2; }
};

// The plain side: the same number of objects, each a heap object whose one virtual call does the same increment.
class PlainLoop {
public:
    PlainLoop() {
        for (int i = 0; i < kObjects; ++i) {
            if (i + 1 < kObjects) {
                owned_.push_back(std::make_unique<PlainTicker>());
            } else {
                owned_.push_back(std::make_unique<PlainCounter>());
            }
            items_.push_back(owned_.back().get());
        }
    }
    // Not inlined, so that an instruction count (valgrind --tool=callgrind) shows each side as one function.
    [[gnu::noinline]] void Pass() {
        for (PlainBase* item : items_) {
            item->Tick();
        }
        benchmark::ClobberMemory();
    }

private:
    std::vector<std::unique_ptr<PlainBase>> owned_;
    std::vector<PlainBase*> items_;
};

// Our side: a world of as many objects, each with one component that overrides only OnUpdate. A frame with scaled
// time stopped runs no fixed step, so its cost is the update pass plus the fixed frame overhead.
class UpdatePassWorld {
public:
    UpdatePassWorld() : world_(registry_) {
        for (int i = 0; i < kObjects; ++i) {
            world_.CreateObject("Ticker").AddComponent<Ticker>();
        }
        world_.GetTime().timeScale = 0;
        world_.Step(0.016f);
    }
    [[gnu::noinline]] void Frame() {
        world_.Step(0.016f);
        benchmark::ClobberMemory();
    }

private:
    engine::Registry registry_;
    engine::World world_;
};

void BM_PlainVirtualLoop(benchmark::State& state) {
    PlainLoop plain;
    for (auto _ : state) {
        plain.Pass();
    }
}
BENCHMARK(BM_PlainVirtualLoop);

void BM_UpdatePass(benchmark::State& state) {
    UpdatePassWorld world;
    for (auto _ : state) {
        world.Frame();
    }
}
BENCHMARK(BM_UpdatePass);

bench::PairedTimer lastUpdatePair;

// Both sides in turns, 16 passes of each per round, so that the ratio does not depend on when each side ran.
void BM_UpdatePassAgainstPlainLoop(benchmark::State& state) {
    constexpr int kPassesPerRound = 16;
    PlainLoop plain;
    UpdatePassWorld world;
    bench::PairedTimer timer;
    for (auto _ : state) {
        timer.Round(
            [&] {
                for (int i = 0; i < kPassesPerRound; ++i) {
                    world.Frame();
                }
            },
            [&] {
                for (int i = 0; i < kPassesPerRound; ++i) {
                    plain.Pass();
                }
            });
    }
    timer.Report(state);
    lastUpdatePair = timer;
}
BENCHMARK(BM_UpdatePassAgainstPlainLoop)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

class Marker : public engine::Component {
public:
    float value = 1;
};

void BM_CloneAndDestroy1000(benchmark::State& state) {
    engine::Registry registry;
    registry.Component<Marker>("Marker").Field("value", &Marker::value);
    registry.Component<Ticker>("Ticker");
    engine::World world(registry);
    engine::Object& source = world.CreateObject("Template", &world.TemplateRoot().GetTransform());
    source.AddComponent<Marker>();
    source.AddComponent<Ticker>();
    world.CreateObject("Child", &source.GetTransform()).AddComponent<Marker>();
    std::vector<engine::Object*> clones;
    clones.reserve(1000);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            clones.push_back(&world.Clone(source, engine::Vec3(static_cast<float>(i), 0, 0), engine::Quat(1, 0, 0, 0)));
        }
        for (engine::Object* clone : clones) {
            world.Destroy(*clone);
        }
        clones.clear();
        world.Step(0.016f);
    }
}
BENCHMARK(BM_CloneAndDestroy1000)->Unit(benchmark::kMicrosecond);

class Waiter : public engine::Component {
public:
    engine::Routine EveryFrame() {
        for (;;) {
            co_await engine::NextFrame();
        }
    }
};

void BM_Resume10000Routines(benchmark::State& state) {
    engine::Registry registry;
    engine::World world(registry);
    auto* waiter = world.CreateObject("Waiter").AddComponent<Waiter>();
    for (int i = 0; i < kObjects; ++i) {
        waiter->StartRoutine(waiter->EveryFrame());
    }
    world.GetTime().timeScale = 0;
    for (auto _ : state) {
        world.Step(0.016f);
    }
}
BENCHMARK(BM_Resume10000Routines)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    lastUpdatePair.Print("update pass / plain virtual loop", "goal <= 1.3");
    benchmark::Shutdown();
    return 0;
}
