/*
 * Ties the gun to the ShootOut_Cannon on the same object: PrepareShot turns it and thereby sets
 * the currentTarget that ImpulseScale then measures.
 */
#include "games/cannon_duels/shoot_out_cannon_shooting.h"

#include "behaviours/scene_data_fault.h"
#include "engine/scene/object.h"
#include "games/cannon_duels/shoot_out_cannon.h"

namespace game {

bool ShootOut_CannonShooting::PrepareShot() {
    auto* cannon = GetComponent<ShootOut_Cannon>();
    if (cannon == nullptr) {
        ThrowMissingPart("ShootOut_Cannon");
    }
    return cannon->LookTowardsNextCannon();
}

float ShootOut_CannonShooting::ImpulseScale() const {
    const auto* cannon = GetComponent<ShootOut_Cannon>();
    const engine::Object* target = cannon != nullptr ? cannon->currentTarget.Get() : nullptr;
    const engine::Object* muzzle = gunEnd.Get();
    if (target == nullptr || muzzle == nullptr) {
        return 0.0f;
    }
    // With firePower 30 and a target 4 units from the muzzle the scale is 120; Fire multiplies it
    // by the pivot-to-muzzle offset.
    return firePower * glm::length(target->GetTransform().Position() - muzzle->GetTransform().Position());
}

} // namespace game
