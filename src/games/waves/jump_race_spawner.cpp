/*
 * Clones a randomly picked platform at a picked point, gives it a random travel distance and
 * narrows it by its running number. The count kept between spawns drives the width, while the wait
 * is shortened separately down to its floor.
 */
#include "games/waves/jump_race_spawner.h"

#include "behaviours/moving_platform.h"
#include "engine/core/random.h"
#include "engine/scene/transform.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr int kMinTravel = 2;
constexpr int kMaxTravelExclusive = 8; // travels of 2 to 7 units
constexpr float kNarrowest = 0.1f;
constexpr float kWidest = 1;

} // namespace

float JumpRace_Spawner::WidthFactor(int spawned) {
    // The quotient drops its remainder on purpose: the width shrinks in steps, and reaches the narrowest at 101.
    const int quotient = spawned > 0 ? 100 / spawned : 100;
    // The first two give 100 and 50, which clamp to full width; the third gives 33, a root of
    // about 0.81 and a factor of about 0.83.
    const float t = std::sqrt(static_cast<float>(quotient) / 50.0f);
    return kNarrowest + (kWidest - kNarrowest) * std::clamp(t, 0.0f, 1.0f);
}

void JumpRace_Spawner::SpawnOne() {
    const engine::Prefab& platform = PickTemplate(platformTemplates, "platformTemplates");
    engine::Object& clone = CloneAt(platform, PickPoint(spawnPosition, "spawnPosition"));
    // Counted before WidthFactor is asked, so the first platform is number 1.
    ++spawnedObjectsCount;
    Require<MovingPlatform>(clone, "MovingPlatform").distance =
        static_cast<float>(engine::Random::Range(kMinTravel, kMaxTravelExclusive));
    engine::Transform& transform = clone.GetTransform();
    engine::Vec3 scale = transform.LocalScale();
    // Multiplies the template's own scale instead of replacing it.
    scale.x *= WidthFactor(spawnedObjectsCount);
    transform.SetLocalScale(scale);
}

double JumpRace_Spawner::NextWait() {
    return ShortenWaitDownTo(waitingTimeReductionSpeed, kMinimumWait);
}

} // namespace game
