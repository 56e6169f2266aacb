#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/prefab.h"

#include <vector>

namespace engine {
class Transform;
}

namespace game {

class Tanks_TankMovement;

// The turret and gun of a tank: every frame it picks the nearest other tank, turns the turret towards where that
// tank is expected to be (yaw only), and fires a shell on a shallow curved path whenever the cooldown runs out.
// Quick shots from power-ups shorten the cooldown to a fifth for a burst.
class Tanks_TankShooting : public engine::Component {
public:
    /// Targets at or beyond this distance are never chosen.
    static constexpr float kMaxTargetDistance = 10000;
    /// Height of the aim point above the target's origin, so shells meet the hull rather than the floor.
    static constexpr float kAimHeight = 0.15f;

    engine::Prefab projectileTemplate;
    float projectileSpeed = 1;
    float projectileSpeedIncreasement = 0.1f;
    float maxProjectileSpeed = 25;
    float shotCooldown = 3;
    float currentShotCooldown = 3;
    float cannonRotationSpeed = 2;
    int quickShotsLeft = 0;
    engine::Ref<engine::Object> tankTop;
    engine::Ref<engine::Object> tankCannon;
    engine::Ref<engine::Object> gunPoint;
    engine::Ref<engine::Object> target;
    engine::Prefab pathTemplate;

    void OnStart() override;
    void OnUpdate() override;

    void Shoot();
    engine::Vec3 GetExpectedTargetPosition() const;
    void AddQuickShots(int amount);

    /// Tanks found on start, in the order found.
    std::vector<Tanks_TankMovement*> TankMovements() const;

private:
    void ChooseTarget();
    void AimTurret();
    engine::Vec3 GunPosition() const;

    std::vector<engine::Ref<Tanks_TankMovement>> allTankMovements;
};

} // namespace game
