/*
 * On contact, takes health from an active object tagged "Player" and ignores everything else.
 */
#include "games/waves/hurdle_race_hurdle.h"

#include "core/player_health.h"
#include "engine/physics/collider2d.h"
#include "engine/scene/object.h"

namespace game {

void HurdleRace_Hurdle::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::Object& hurdler = other.GetObject();
    if (hurdler.tag != "Player" || !hurdler.ActiveInHierarchy()) {
        return;
    }
    // A hurdler already at zero is skipped, so one who is out takes no further damage.
    if (auto* health = hurdler.GetComponent<PlayerHealth>(); health != nullptr && health->health > 0) {
        health->TakeDamage(damage);
    }
}

} // namespace game
