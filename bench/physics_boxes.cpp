// 2,000 dynamic boxes dropped onto a floor and stepped for 5 s of simulated time: the engine's 2D physics step
// (transform sync, Box2D step, transform write-back, trigger pass, hook dispatch) against a bare Box2D world with
// the same bodies and step. Prints engine / bare at the end (goal <= 1.2).
#include "support/ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/box2d_include.h"
#include "engine/physics/physics2d_system.h"
#include "engine/scene/registry.h"
#include "engine/scene/world.h"

namespace {

constexpr int kColumns = 40;
constexpr int kRows = 50;
constexpr int kSteps = 250;
constexpr float kStep = 0.02f;
constexpr float kSide = 0.5f;

engine::Vec2 BoxPosition(int column, int row) {
    const float stagger = (row % 2 == 0) ? 0.0f : 0.25f;
    return {-20.0f + static_cast<float>(column) * 1.0f + stagger, 0.5f + static_cast<float>(row) * 0.6f};
}

void BM_BareBox2D(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // Same creation order as the engine: the bodies, then the floor, then the shapes in collider order.
        auto world = std::make_unique<b2World>(b2Vec2(0, -9.81f));
        std::vector<b2Body*> boxes;
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                b2BodyDef def;
                def.type = b2_dynamicBody;
                def.angularDamping = 0.05f;
                const engine::Vec2 at = BoxPosition(column, row);
                def.position.Set(at.x, at.y);
                boxes.push_back(world->CreateBody(&def));
            }
        }
        b2BodyDef floorDef;
        floorDef.position.Set(0, -0.5f);
        b2PolygonShape floorShape;
        floorShape.SetAsBox(40, 0.5f);
        world->CreateBody(&floorDef)->CreateFixture(&floorShape, 0);
        b2PolygonShape boxShape;
        boxShape.SetAsBox(kSide * 0.5f, kSide * 0.5f);
        b2FixtureDef fixture;
        fixture.shape = &boxShape;
        fixture.density = 1.0f / (kSide * kSide); // mass 1, as the engine's default
        fixture.friction = 0.4f;
        for (b2Body* box : boxes) {
            box->CreateFixture(&fixture);
        }
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) {
            world->Step(kStep, 8, 3);
        }
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}

void BM_EnginePhysics2D(benchmark::State& state) {
    engine::Registry registry;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::World>(registry);
        engine::Object& floor = world->CreateObject("Floor");
        floor.GetTransform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<engine::BoxCollider2D>()->size = {80, 1};
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                engine::Object& box = world->CreateObject("Box");
                const engine::Vec2 at = BoxPosition(column, row);
                box.GetTransform().SetPosition({at.x, at.y, 0});
                box.AddComponent<engine::Rigidbody2D>();
                box.AddComponent<engine::BoxCollider2D>()->size = {kSide, kSide};
            }
        }
        engine::Physics2DSystem& physics = world->GetSystem<engine::Physics2DSystem>();
        physics.SyncTransforms();
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) {
            physics.Simulate(kStep);
        }
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_BareBox2D)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_EnginePhysics2D)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    return bench::RunAndPrintRatio(argc, argv, "BM_EnginePhysics2D", "BM_BareBox2D", "engine / bare Box2D",
                                   "goal <= 1.2");
}
