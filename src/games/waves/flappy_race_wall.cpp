/*
 * Shifts the wall once on start, then takes health from a flyer on its first counted contact and
 * remembers it in hitFlyers_, which HasHit searches on later contacts. GapHeights reads the
 * markers anew on each call, so callers see a moving gap where it is now.
 */
#include "games/waves/flappy_race_wall.h"

#include "core/player_health.h"
#include "engine/core/random.h"
#include "engine/physics/collider2d.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

#include <algorithm>

namespace game {

void FlappyRace_Wall::OnStart() {
    // Runs before the pillars' own movers start (lower execution order), so a moving gap swings around the
    // shifted height rather than the spawn point.
    const float low = std::min(minGapShift, maxGapShift);
    const float high = std::max(minGapShift, maxGapShift);
    // The two ends may come in either order; equal ends, such as the default zeros, leave the wall
    // where it is.
    if (high > low) {
        GetTransform().Translate(engine::Vec3(0, engine::Random::Range(low, high), 0), engine::Space::World);
    }
}

bool FlappyRace_Wall::HasHit(const engine::Object& flyer) const {
    return std::any_of(hitFlyers_.begin(), hitFlyers_.end(),
                       [&flyer](const engine::Ref<engine::Object>& hit) { return hit.Get() == &flyer; });
}

void FlappyRace_Wall::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::Object& flyer = other.GetObject();
    if (flyer.tag != "Player" || !flyer.ActiveInHierarchy() || HasHit(flyer)) {
        return;
    }
    auto* health = flyer.GetComponent<PlayerHealth>();
    if (health == nullptr || health->health <= 0) {
        return;
    }
    // Recorded before the damage is dealt, so a contact raised in the meantime already finds the
    // flyer in the list.
    hitFlyers_.emplace_back(&flyer);
    health->TakeDamage(damage);
}

std::vector<float> FlappyRace_Wall::GapHeights() const {
    std::vector<float> heights;
    for (const engine::Ref<engine::Object>& gap : gaps) {
        if (const engine::Object* marker = gap.Get()) {
            // Leaving out a lost marker moves the later ones forward: when the first of three is
            // gone, the second gets index 0.
            heights.push_back(marker->GetTransform().Position().y);
        }
    }
    return heights;
}

} // namespace game
