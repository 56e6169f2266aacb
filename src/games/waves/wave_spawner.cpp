/*
 * Runs the spawning loop shared by the wave games and offers helpers for choosing points and
 * templates. OnStart leaves the spawner stopped; StartGame sets the flag and starts
 * KeepSpawningWaves, which alternates SpawnOne and NextWait until it sees the flag cleared.
 * StopGame does not cancel the routine, so a stop during a wait is noticed when that wait ends.
 * Derived classes supply the spawn and the wait, and can build both from the protected helpers.
 */
#include "games/waves/wave_spawner.h"

#include "core/time_manager.h"
#include "engine/core/random.h"
#include "engine/physics/physics2d_system.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "games/waves/falling_squares_square.h"
#include "input/tap_to_kill_and_score.h"

#include <algorithm>
#include <string>

namespace game {

namespace {

constexpr float kMinWaitJitter = 0.02f;
constexpr float kMaxWaitJitter = 0.1f;
constexpr int kSpawnPointCandidates = 20;
constexpr float kClearRadius = 1;

// Switched-off targets must be found too, so the search takes every one and skips those on inactive objects.
template <typename T> void SetEnabledOnActiveObjects(const std::vector<T*>& targets, bool enabled) {
    for (T* target : targets) {
        if (target->GetObject().ActiveInHierarchy()) {
            target->SetEnabled(enabled);
        }
    }
}

} // namespace

WaveSpawner::WaveSpawner(LoopShape shape, TapTargetKind tapTargets, float defaultWaitingTime)
    : waitingTime(defaultWaitingTime), shape_(shape), tapTargets_(tapTargets) {}

void WaveSpawner::OnStart() {
    PrepareOnStart();
    // Stopping here switches off the targets already in the scene, so they stay off until
    // StartGame.
    StopGame();
}

void WaveSpawner::StartGame() {
    SetTapTargetsEnabled(true);
    auto* time = GetWorld().FindFirst<TimeManager>();
    if (time == nullptr) {
        ThrowMissingPart("the scene's TimeManager");
    }
    time->GoToNormalTimeScale();
    // The flag must be set before the routine starts, since both loop shapes test it first and
    // would end at once.
    gameIsRunning = true;
    BeforeFirstStep();
    StartRoutine(KeepSpawningWaves());
}

void WaveSpawner::StopGame() {
    gameIsRunning = false;
    SetTapTargetsEnabled(false);
}

engine::Routine WaveSpawner::KeepSpawningWaves() {
    // With a constant wait of 4 seconds, this shape spawns at about 0, 4 and 8 seconds, the other
    // one at 4, 8 and 12.
    if (shape_ == LoopShape::SpawnFirst) {
        while (gameIsRunning) {
            SpawnOne();
            co_await engine::WaitForSeconds(NextWait());
        }
        co_return;
    }
    if (!gameIsRunning) {
        co_return;
    }
    co_await engine::WaitForSeconds(NextWait());
    while (true) {
        if (gameIsRunning) {
            SpawnOne();
        }
        // The flag is read again after the spawn, so a stop caused by SpawnOne itself ends the
        // routine without another wait.
        if (!gameIsRunning) {
            co_return;
        }
        co_await engine::WaitForSeconds(NextWait());
    }
}

void WaveSpawner::SetTapTargetsEnabled(bool enabled) {
    if (tapTargets_ == TapTargetKind::FallingSquares) {
        SetEnabledOnActiveObjects(GetWorld().FindAll<FallingSquares_Square>(true), enabled);
    } else {
        SetEnabledOnActiveObjects(GetWorld().FindAll<TapToKillAndScore>(true), enabled);
    }
}

double WaveSpawner::ShortenWaitDownTo(float reduction, float floor) {
    // The field keeps falling below the floor; the limit applies to the returned value alone. For
    // example, 0.5 reduced by 0.2 with a floor of 0.4 stores 0.3 and returns 0.4.
    waitingTime -= reduction;
    return std::max(waitingTime, floor);
}

double WaveSpawner::WaitingTimeWithJitter() const {
    // A waitingTime of 0.5 gives between 0.52 and 0.6 seconds; the field itself stays unchanged.
    return waitingTime + engine::Random::Range(kMinWaitJitter, kMaxWaitJitter);
}

engine::Vec3 WaveSpawner::FindClearPoint(const std::function<engine::Vec3()>& nextCandidate) {
    auto& physics = GetWorld().GetSystem<engine::Physics2DSystem>();
    engine::Vec3 candidate{0, 0, 0};
    for (int attempt = 0; attempt < kSpawnPointCandidates; ++attempt) {
        candidate = nextCandidate();
        // The zero direction makes the cast test just the circle around the candidate instead of
        // sweeping along a path.
        if (physics.CircleCast({candidate.x, candidate.y}, kClearRadius, {0, 0}).collider == nullptr) {
            return candidate;
        }
    }
    // A crowded field still gets its spawn: after 20 blocked candidates the last one is used,
    // overlap or not.
    return candidate;
}

engine::Object& WaveSpawner::CloneAt(const engine::Prefab& objectTemplate, const engine::Vec3& point) {
    const engine::Object* source = objectTemplate.Get();
    if (source == nullptr) {
        ThrowMissingPart("the template to spawn");
    }
    return GetWorld().Clone(*source, point, engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

const engine::Prefab& WaveSpawner::PickTemplate(const std::vector<engine::Prefab>& templates, const char* listName) {
    // An empty list has no valid index, so it is refused before the draw.
    if (templates.empty()) {
        ThrowMissingPart(std::string("an entry of ") + listName);
    }
    return templates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(templates.size())))];
}

engine::Vec3 WaveSpawner::PickPoint(const std::vector<engine::Ref<engine::Object>>& points, const char* listName) {
    if (points.empty()) {
        ThrowMissingPart(std::string("an entry of ") + listName);
    }
    // The drawn index must stay below the size: three points allow 0, 1 and 2. The chosen entry
    // can still be unset, which PositionOf reports under the list's name.
    return PositionOf(points[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(points.size())))], listName);
}

engine::Vec3 WaveSpawner::PointInRectangle(const engine::Ref<engine::Object>& minCorner,
                                           const engine::Ref<engine::Object>& maxCorner) {
    const engine::Vec3 a = PositionOf(minCorner, "a spawn rectangle's first corner");
    const engine::Vec3 b = PositionOf(maxCorner, "a spawn rectangle's second corner");
    // Separate statements fix the order of the two random draws, which the argument order of a
    // function call would not.
    const float x = engine::Random::Range(a.x, b.x);
    const float y = engine::Random::Range(a.y, b.y);
    return {x, y, 0.0f};
}

engine::Vec3 WaveSpawner::PositionOf(const engine::Ref<engine::Object>& point, const char* fieldName) {
    const engine::Object* object = point.Get();
    if (object == nullptr) {
        ThrowMissingPart(fieldName);
    }
    return object->GetTransform().Position();
}

} // namespace game
