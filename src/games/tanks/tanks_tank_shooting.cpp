/*
 * Runs a tank's gun frame by frame: the shell speed grows, a target is chosen from the tanks
 * listed at start, the turret turns towards it, and the cooldown decides when to fire. Turret and
 * shell use the same predicted point, so both aim at one spot. The order within a frame matters,
 * because aiming and shooting read the target chosen just before them. A shot clones a path and a
 * shell, lays three waypoints from the gun to the predicted point, and hands the path and the
 * current speed to the shell's follower.
 */
#include "games/tanks/tanks_tank_shooting.h"

#include "core/player_id.h"
#include "engine/path/path_3d.h"
#include "engine/path/path_follower.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "games/tanks/tanks_projectile.h"
#include "games/tanks/tanks_projectile_path_builder.h"
#include "games/tanks/tanks_tank_movement.h"

namespace game {

namespace {

// The lead grows with the target's deflection and distance; this divisor keeps it short of the full distance.
constexpr float kLeadDivisor = 1.3f;
// The middle waypoint of a shell's path is lifted by this fraction of the distance to the target.
constexpr float kArcLift = 0.02f;

// Drops the height, so carrying the aim point on past a target does not also raise or sink it.
engine::Vec3 Horizontal(const engine::Vec3& v) {
    return {v.x, 0.0f, v.z};
}

} // namespace

// Lists the tanks once, so a tank created later is not targeted. The list includes this tank
// itself, which ChooseTarget skips. The first shot waits out a full cooldown.
void Tanks_TankShooting::OnStart() {
    currentShotCooldown = shotCooldown;
    allTankMovements.clear();
    for (Tanks_TankMovement* movement : GetWorld().FindAll<Tanks_TankMovement>()) {
        allTankMovements.emplace_back(movement);
    }
}

void Tanks_TankShooting::OnUpdate() {
    const float dt = GetTime().deltaTime;
    if (projectileSpeed < maxProjectileSpeed) {
        // With the default values, growing from 1 to 25 at 0.1 a second takes 240 seconds.
        projectileSpeed += projectileSpeedIncreasement * dt;
    } else {
        projectileSpeed = maxProjectileSpeed;
    }

    ChooseTarget();
    if (target) {
        AimTurret();
    }

    currentShotCooldown -= dt;
    if (currentShotCooldown <= 0) {
        Shoot();
        // A quick shot shortens the wait after a shot: with a cooldown of 3 and two quick shots
        // left, the next waits are 0.6, 0.6 and then 3 seconds. The wait restarts even when Shoot
        // had no target.
        if (quickShotsLeft >= 1) {
            currentShotCooldown = shotCooldown / 5.0f;
            --quickShotsLeft;
        } else {
            currentShotCooldown = shotCooldown;
        }
    }
}

void Tanks_TankShooting::ChooseTarget() {
    const Tanks_TankMovement* own = GetComponent<Tanks_TankMovement>();
    const engine::Vec3 position = GetTransform().Position();
    float best = kMaxTargetDistance;
    Tanks_TankMovement* chosen = nullptr;
    for (const auto& ref : allTankMovements) {
        Tanks_TankMovement* movement = ref.Get();
        // A ref can outlive its tank, and a tank that is out may merely be switched off, so both
        // cases are passed over.
        if (movement == nullptr || movement == own || !movement->GetObject().ActiveInHierarchy()) {
            continue;
        }
        const float distance = glm::length(movement->GetTransform().Position() - position);
        // The comparison is strict, so of two equally distant tanks the one found first stays
        // chosen.
        if (distance < best) {
            best = distance;
            chosen = movement;
        }
    }
    target = chosen != nullptr ? engine::Ref<engine::Object>(&chosen->GetObject()) : engine::Ref<engine::Object>();
}

void Tanks_TankShooting::AimTurret() {
    engine::Object* top = tankTop.Get();
    if (top == nullptr) {
        return;
    }
    engine::Transform& turret = top->GetTransform();
    const engine::Vec3 toAim = GetExpectedTargetPosition() - turret.Position();
    const engine::Quat remembered = turret.Rotation();
    const engine::Quat look = engine::LookRotation(toAim, engine::Vec3(0, 1, 0));
    turret.SetRotation(engine::RotateTowards(remembered, look, cannonRotationSpeed));
    // The turn above may tilt the turret towards a higher or lower aim point; keeping the yaw
    // alone holds it level.
    turret.SetEulerAngles(engine::Vec3(0, turret.EulerAngles().y, 0));
}

engine::Vec3 Tanks_TankShooting::GunPosition() const {
    const engine::Object* gun = gunPoint.Get();
    return gun != nullptr ? gun->GetTransform().Position() : GetTransform().Position();
}

engine::Vec3 Tanks_TankShooting::GetExpectedTargetPosition() const {
    const engine::Object* aimed = target.Get();
    if (aimed == nullptr) {
        return GunPosition();
    }
    const engine::Transform& targetTransform = aimed->GetTransform();
    const engine::Vec3 d = targetTransform.Position() - GunPosition();
    engine::Vec3 p = targetTransform.Position();
    const Tanks_TankMovement* m = aimed->GetComponent<Tanks_TankMovement>();
    if (m != nullptr && m->isMoving) {
        // At a current speed of 1 and a distance of 13 the lead is 13 / 1.3 = 10 units along the
        // target's forward direction.
        p += targetTransform.Forward() * m->GetCurrentSpeed() * glm::length(d) / kLeadDivisor;
        // Carrying the point on past the target makes a shell that misses fly on to the walls instead of stopping
        // on the floor next to it.
        p += Horizontal(d);
    } else {
        p += GetTransform().Forward();
    }
    return p + engine::Vec3(0, kAimHeight, 0);
}

void Tanks_TankShooting::Shoot() {
    const engine::Object* aimed = target.Get();
    const engine::Object* pathSource = pathTemplate.Get();
    const engine::Object* shellSource = projectileTemplate.Get();
    // Checked before anything is cloned, so a shot that cannot be completed leaves no stray path
    // behind.
    if (aimed == nullptr || pathSource == nullptr || shellSource == nullptr) {
        return;
    }
    engine::World& world = GetWorld();
    const engine::Quat noRotation(1, 0, 0, 0);

    engine::Object& pathObject = world.Clone(*pathSource, engine::Vec3(0, 0, 0), noRotation);
    const engine::Vec3 w0 = GunPosition();
    const float distance = glm::length(aimed->GetTransform().Position() - w0);
    const engine::Vec3 w2 = GetExpectedTargetPosition();
    // Half way to the aim point, then lifted by the distance to the target itself: 0.2 units at a
    // distance of 10.
    const engine::Vec3 w1 = w0 + (w2 - w0) / 2.0f + engine::Vec3(0, distance * kArcLift, 0);
    if (auto* builder = pathObject.GetComponent<Tanks_ProjectilePathBuilder>()) {
        builder->SetTransformPositions({w0, w1, w2});
    }

    engine::Object& shell = world.Clone(*shellSource, w0, noRotation);
    const PlayerID* ownID = GetObject().GetComponentInParent<PlayerID>();
    // When no PlayerID is found, the shell counts as player 0's.
    const int shooter = ownID != nullptr ? ownID->myID : 0;
    if (auto* projectile = shell.GetComponent<Tanks_Projectile>()) {
        projectile->myPlayerID = shooter;
    }
    if (auto* shellID = shell.GetComponent<PlayerID>()) {
        shellID->SetID(shooter);
    }
    if (auto* follower = shell.GetComponent<engine::PathFollower>()) {
        follower->path = pathObject.GetComponent<engine::Path3D>();
        follower->speed = projectileSpeed;
    }
}

void Tanks_TankShooting::AddQuickShots(int amount) {
    quickShotsLeft += amount;
}

std::vector<Tanks_TankMovement*> Tanks_TankShooting::TankMovements() const {
    std::vector<Tanks_TankMovement*> found;
    for (const auto& ref : allTankMovements) {
        if (Tanks_TankMovement* movement = ref.Get()) {
            found.push_back(movement);
        }
    }
    return found;
}

} // namespace game
