/*
 * A touch by a player's tank passes the shots to its gun, leaves an optional effect and removes
 * the pick-up. Anything without the tag or a gun leaves it lying.
 */
#include "games/tanks/tanks_power_up_quick_shot.h"

#include "engine/physics/collider3d.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "games/tanks/tanks_tank_shooting.h"

namespace game {

void Tanks_PowerUp_QuickShot::OnTriggerEnter(engine::Collider3D& other) {
    engine::Object& tank = other.GetObject();
    if (tank.tag != "Player") {
        return;
    }
    auto* shooting = tank.GetComponent<Tanks_TankShooting>();
    if (shooting == nullptr) {
        return;
    }
    shooting->AddQuickShots(quickShotAmount);
    // Replaces whatever wait the gun had left, even a long one.
    shooting->currentShotCooldown = kFirstShotDelay;
    engine::World& world = GetWorld();
    if (const engine::Object* effect = pickupParticlesTemplate.Get()) {
        world.Clone(*effect, GetTransform().Position(), engine::Quat(1, 0, 0, 0));
    }
    world.Destroy(GetObject());
}

} // namespace game
