/*
 * Picks a meteor template, clones it at one of the spawn points and throws it with a random
 * sideways and downward impulse. One counter of meteors already spawned drives both the rare
 * specials and the harder push.
 */
#include "games/waves/armageddon_meteor_spawner.h"

#include "engine/core/random.h"
#include "engine/physics/rigidbody2d.h"

namespace game {

namespace {

constexpr int kPlainMeteorsBeforeSpecials = 3;
constexpr float kSpecialChancePercent = 0.6f; // of 100, so 0.6 %
constexpr int kMeteorsBeforeHardPush = 50;

} // namespace

const engine::Prefab& Armageddon_MeteorSpawner::ChooseMeteor() const {
    // The count excludes the meteor being chosen, so the first four are plain and the fifth is the
    // first that can be special.
    if (meteorsSpawnedCount > kPlainMeteorsBeforeSpecials &&
        engine::Random::Range(0.0f, 100.0f) < kSpecialChancePercent) {
        return PickTemplate(specialMeteorTemplates, "specialMeteorTemplates");
    }
    return PickTemplate(meteorTemplates, "meteorTemplates");
}

void Armageddon_MeteorSpawner::SpawnOne() {
    const engine::Prefab& meteor = ChooseMeteor();
    engine::Object& clone = CloneAt(meteor, PickPoint(spawnPosition, "spawnPosition"));
    auto& body = Require<engine::Rigidbody2D>(clone, "Rigidbody2D");
    const float x = static_cast<float>(engine::Random::Range(-3, 3));
    float y = static_cast<float>(engine::Random::Range(-5, 0));
    if (meteorsSpawnedCount > kMeteorsBeforeHardPush) {
        y *= 2;
    }
    body.AddForce({x, y}, engine::ForceMode2D::Impulse);
    // Raised last, so the template choice and the push above see the same count.
    ++meteorsSpawnedCount;
}

double Armageddon_MeteorSpawner::NextWait() {
    return ShortenWaitDownTo(waitingTimeReductionSpeed, kMinimumWait);
}

} // namespace game
