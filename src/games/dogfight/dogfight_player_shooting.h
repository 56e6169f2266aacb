#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/prefab.h"

#include <vector>

namespace game {

class Dogfight_PlayerMovement;

// The fixed guns of a plane: whenever the cooldown has run out and another player's plane is inside a wide box
// swept ahead of the nose, both muzzles fire one bullet each, parallel, towards where that plane is expected to be.
// Without a target the cooldown keeps running down, so the guns fire in the very frame a target comes into view.
class Dogfight_PlayerShooting : public engine::Component {
public:
    /// The box swept ahead of the plane to find a target: its centre this far ahead, its half-extents in the
    /// plane's axes, and how far it is swept along the nose.
    static constexpr float kSweepStartAhead = 4;
    static constexpr engine::Vec3 kSweepHalfExtents{8, 1, 1};
    static constexpr float kSweepReach = 50;
    /// The lead grows with the target's deflection and distance; this divisor keeps it short of the full distance.
    static constexpr float kLeadDivisor = 1.3f;
    /// Height of the aim point above the target's origin.
    static constexpr float kAimHeight = 0.15f;

    engine::Prefab shotTemplate;
    float shotForce = 10;
    engine::Ref<engine::Object> gunEnd;
    engine::Ref<engine::Object> gunEnd2;
    float maxShotCooldown = 0.3f;

    void OnStart() override;
    void OnUpdate() override;

    void Shoot();
    engine::Vec3 GetExpectedTargetPosition() const;

    /// Sweeps the box ahead and returns the first other player's plane it meets (null when none).
    engine::Object* DetectTarget();
    /// The plane last detected ahead (null while none is).
    engine::Object* Target() const { return target.Get(); }
    float CurrentShotCooldown() const { return currentShotCooldown; }
    /// Planes found on start, in the order found.
    std::vector<Dogfight_PlayerMovement*> PlaneMovements() const;

private:
    engine::Vec3 MuzzlePosition(const engine::Ref<engine::Object>& muzzle) const;
    void FireFrom(const engine::Vec3& muzzle, const engine::Vec3& direction, int shooter);

    float currentShotCooldown = 1;
    std::vector<engine::Ref<Dogfight_PlayerMovement>> allPlaneMovements;
    engine::Ref<engine::Object> target;
};

} // namespace game
