// The engine's 2D physics step (transform sync, Box2D step, transform write-back, trigger pass, hook dispatch)
// against a bare Box2D world with the same bodies, shapes, creation order and step, in two scenes of 2,000 boxes:
// a pile falling onto a floor (Box2D's own work dominates), and boxes resting apart on shelves, asleep after they
// settle (the engine's per-body passes would dominate if they visited bodies that did not move). Both sides run in
// turns in one run; each scene prints engine / bare (goal <= 1.2). The untimed steps before the timed ones go
// through Settle, so that callgrind can count the timed steps alone:
//   valgrind --tool=callgrind --toggle-collect='*EngineScene::Step*' --toggle-collect='*BareScene::Step*'
//       bench_physics_boxes --benchmark_filter=Resting
//   callgrind_annotate --inclusive=yes callgrind.out.PID | grep 'Scene::Step'

#include "support/paired_timer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/physics/box2d_include.h"
#include "engine/physics/physics2d_system.h"
#include "engine/scene/registry.h"
#include "engine/scene/world.h"

namespace {

constexpr int kBoxes = 2000;
constexpr int kSteps = 250;
constexpr float kStep = 0.02f;
constexpr float kSide = 0.5f;

/// Where the boxes and floors of a scene are.
struct Layout {
    std::vector<engine::Vec2> boxes;
    struct Floor {
        engine::Vec2 center;
        engine::Vec2 halfSize;
    };
    std::vector<Floor> floors;
};

// 40 columns of 50 staggered rows over one floor: they fall into a pile that stays awake.
Layout FallingPile() {
    Layout layout;
    for (int row = 0; row < 50; ++row) {
        for (int column = 0; column < 40; ++column) {
            const float stagger = (row % 2 == 0) ? 0.0f : 0.25f;
            layout.boxes.push_back(
                {-20.0f + static_cast<float>(column) * 1.0f + stagger, 0.5f + static_cast<float>(row) * 0.6f});
        }
    }
    layout.floors.push_back({{0, -0.5f}, {40, 0.5f}});
    return layout;
}

// Four shelves of 500 boxes a unit apart, each box just above its shelf: they settle and fall asleep one by one.
Layout RestingOnShelves() {
    Layout layout;
    constexpr int kShelves = 4;
    constexpr int kPerShelf = kBoxes / kShelves;
    for (int shelf = 0; shelf < kShelves; ++shelf) {
        const float top = static_cast<float>(shelf) * 10.0f;
        layout.floors.push_back({{0, top - 0.5f}, {kPerShelf * 0.5f + 1.0f, 0.5f}});
        for (int i = 0; i < kPerShelf; ++i) {
            layout.boxes.push_back({static_cast<float>(i) - kPerShelf * 0.5f, top + kSide * 0.5f + 0.01f});
        }
    }
    return layout;
}

/// The bare side: bodies created in the order the engine creates them (the boxes' bodies as their components are
/// added, then the floors' bodies and every shape in collider order at the first sync).
class BareScene {
public:
    explicit BareScene(const Layout& layout) : world_(b2Vec2(0, -9.81f)) {
        for (const engine::Vec2 at : layout.boxes) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.angularDamping = 0.05f;
            def.position.Set(at.x, at.y);
            boxes_.push_back(world_.CreateBody(&def));
        }
        for (const Layout::Floor& floor : layout.floors) {
            b2BodyDef floorDef;
            floorDef.position.Set(floor.center.x, floor.center.y);
            b2PolygonShape floorShape;
            floorShape.SetAsBox(floor.halfSize.x, floor.halfSize.y);
            b2FixtureDef floorFixture;
            floorFixture.shape = &floorShape;
            floorFixture.friction = 0.4f;
            world_.CreateBody(&floorDef)->CreateFixture(&floorFixture);
        }
        b2PolygonShape boxShape;
        boxShape.SetAsBox(kSide * 0.5f, kSide * 0.5f);
        b2FixtureDef fixture;
        fixture.shape = &boxShape;
        fixture.density = 1.0f / (kSide * kSide); // mass 1, as the engine's default
        fixture.friction = 0.4f;
        for (b2Body* box : boxes_) {
            box->CreateFixture(&fixture);
        }
    }
    [[gnu::noipa]] void Step() { world_.Step(kStep, 8, 3); }
    [[gnu::noipa]] void Settle() { world_.Step(kStep, 8, 3); }
    int Awake() const {
        int awake = 0;
        for (const b2Body* box : boxes_) {
            awake += box->IsAwake() ? 1 : 0;
        }
        return awake;
    }

private:
    b2World world_;
    std::vector<b2Body*> boxes_;
};

/// Our side: one object per box with a Rigidbody2D and a BoxCollider2D, the floors as objects with a collider.
class EngineScene {
public:
    explicit EngineScene(const Layout& layout) : world_(registry_) {
        // Floors first: their colliders then come first in collider order, and their bodies are built with every
        // shape at the first sync, after the boxes' bodies that their components made at once.
        for (const Layout::Floor& floor : layout.floors) {
            engine::Object& object = world_.CreateObject("Floor");
            object.GetTransform().SetPosition({floor.center.x, floor.center.y, 0});
            object.AddComponent<engine::BoxCollider2D>()->SetSize(floor.halfSize * 2.0f);
        }
        for (const engine::Vec2 at : layout.boxes) {
            engine::Object& box = world_.CreateObject("Box");
            box.GetTransform().SetPosition({at.x, at.y, 0});
            bodies_.push_back(box.AddComponent<engine::Rigidbody2D>());
            box.AddComponent<engine::BoxCollider2D>()->SetSize({kSide, kSide});
        }
        physics_ = &world_.GetSystem<engine::Physics2DSystem>();
        physics_->SyncTransforms();
    }
    [[gnu::noipa]] void Step() { physics_->Simulate(kStep); }
    [[gnu::noipa]] void Settle() { physics_->Simulate(kStep); }
    int Awake() const {
        int awake = 0;
        for (const engine::Rigidbody2D* body : bodies_) {
            awake += body->IsSleeping() ? 0 : 1;
        }
        return awake;
    }

private:
    engine::Registry registry_;
    engine::World world_;
    engine::Physics2DSystem* physics_ = nullptr;
    std::vector<engine::Rigidbody2D*> bodies_;
};

bench::PairedTimer lastPile;
bench::PairedTimer lastResting;

// Rounds of stepsPerRound steps of each side after settleSteps untimed steps of both.
void RunPair(benchmark::State& state, const Layout& layout, int settleSteps, int stepsPerRound,
             bench::PairedTimer& last) {
    bench::PairedTimer timer;
    int awakeBare = 0;
    int awakeEngine = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto bare = std::make_unique<BareScene>(layout);
        auto ours = std::make_unique<EngineScene>(layout);
        for (int i = 0; i < settleSteps; ++i) {
            bare->Settle();
            ours->Settle();
        }
        state.ResumeTiming();
        for (int i = 0; i < kSteps; i += stepsPerRound) {
            timer.Round(
                [&] {
                    for (int j = 0; j < stepsPerRound; ++j) {
                        ours->Step();
                    }
                },
                [&] {
                    for (int j = 0; j < stepsPerRound; ++j) {
                        bare->Step();
                    }
                });
        }
        state.PauseTiming();
        awakeBare = bare->Awake();
        awakeEngine = ours->Awake();
        ours.reset();
        bare.reset();
        state.ResumeTiming();
    }
    timer.Report(state);
    state.counters["awake_bare"] = awakeBare;
    state.counters["awake_engine"] = awakeEngine;
    last = timer;
}

void BM_FallingPileAgainstBareBox2D(benchmark::State& state) {
    RunPair(state, FallingPile(), 0, 1, lastPile);
}

void BM_RestingBoxesAgainstBareBox2D(benchmark::State& state) {
    RunPair(state, RestingOnShelves(), 100, 10, lastResting);
}

BENCHMARK(BM_FallingPileAgainstBareBox2D)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_RestingBoxesAgainstBareBox2D)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    lastPile.Print("falling pile, engine / bare Box2D", "goal <= 1.2");
    lastResting.Print("resting boxes, engine / bare Box2D", "goal <= 1.2");
    benchmark::Shutdown();
    return 0;
}
