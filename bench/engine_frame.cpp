// Costs of the engine host's frame: the update pass against a plain loop of virtual calls, cloning and
// destroying templates, and resuming routines.
#include "engine/core/log.h"
#include "engine/scene/registry.h"
#include "engine/scene/world.h"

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

void BM_PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> owned;
    std::vector<PlainBase*> items;
    for (int i = 0; i < kObjects; ++i) {
        if (i + 1 < kObjects) {
            owned.push_back(std::make_unique<PlainTicker>());
        } else {
            owned.push_back(std::make_unique<PlainCounter>());
        }
        items.push_back(owned.back().get());
    }
    for (auto _ : state) {
        for (PlainBase* item : items) {
            item->Tick();
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainVirtualLoop);

// A frame with scaled time stopped runs no fixed step, so its cost is the update pass plus the fixed frame overhead.
void BM_UpdatePass(benchmark::State& state) {
    engine::Registry registry;
    engine::World world(registry);
    for (int i = 0; i < kObjects; ++i) {
        world.CreateObject("Ticker").AddComponent<Ticker>();
    }
    world.GetTime().timeScale = 0;
    world.Step(0.016f);
    for (auto _ : state) {
        world.Step(0.016f);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_UpdatePass);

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

BENCHMARK_MAIN();
