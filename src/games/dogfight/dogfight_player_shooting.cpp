/*
 * Finds a plane ahead and fires a pair of bullets at a point led in front of it. OnUpdate runs the
 * cooldown and calls DetectTarget, which stores its result in target; Shoot and
 * GetExpectedTargetPosition work from that stored reference, so a detection has to come before a
 * shot. FireFrom then clones the template and gives the clone its impulse and the shooter's id.
 */
#include "games/dogfight/dogfight_player_shooting.h"

#include "core/player_id.h"
#include "engine/physics/physics3d_system.h"
#include "engine/physics/rigidbody3d.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "games/dogfight/dogfight_player_movement.h"
#include "games/dogfight/dogfight_projectile.h"

namespace game {

void Dogfight_PlayerShooting::OnStart() {
    allPlaneMovements.clear();
    for (Dogfight_PlayerMovement* movement : GetWorld().FindAll<Dogfight_PlayerMovement>()) {
        allPlaneMovements.emplace_back(movement);
    }
}

void Dogfight_PlayerShooting::OnUpdate() {
    currentShotCooldown -= GetTime().deltaTime;
    // The box is swept only once the guns may fire; until then the last target is of no use.
    if (currentShotCooldown < 0 && DetectTarget() != nullptr) {
        currentShotCooldown = maxShotCooldown;
        Shoot();
    }
}

engine::Object* Dogfight_PlayerShooting::DetectTarget() {
    // Emptied first, so that a sweep without a match, or a world without 3D physics, leaves Shoot
    // nothing to fire at.
    target = engine::Ref<engine::Object>();
    engine::Physics3DSystem* physics = GetWorld().FindSystem<engine::Physics3DSystem>();
    if (physics == nullptr) {
        return nullptr;
    }
    const engine::Transform& own = GetTransform();
    const engine::Vec3 forward = own.Forward();
    // The centre travels from 4 to 54 units ahead; with a half-depth of 1 the box covers 3 to 55
    // units, 16 wide and 2 high.
    const engine::Vec3 centre = own.Position() + forward * kSweepStartAhead;
    for (const engine::RaycastHit& hit :
         physics->BoxCastAll(centre, kSweepHalfExtents, forward, own.Rotation(), kSweepReach)) {
        engine::Object& object = hit.collider->GetObject();
        // Objects with another tag are passed over and do not block the view; the plane skips
        // itself, since it may carry the same tag.
        if (object.tag == "Player" && &object != &GetObject()) {
            target = &object;
            break;
        }
    }
    return target.Get();
}

engine::Vec3 Dogfight_PlayerShooting::GetExpectedTargetPosition() const {
    const engine::Object* aimed = target.Get();
    const engine::Vec3 position = GetTransform().Position();
    if (aimed == nullptr) {
        return position;
    }
    const engine::Transform& targetTransform = aimed->GetTransform();
    const engine::Vec3 d = targetTransform.Position() - position;
    const auto* movement = aimed->GetComponent<Dogfight_PlayerMovement>();
    const float speed = movement != nullptr ? movement->GetCurrentSpeed() : 0.0f;
    // A target 13 units away with an input of length 1 is led by 1 * 13 / 1.3 = 10 units along its
    // nose; one without the movement component gets no lead.
    engine::Vec3 p = targetTransform.Position() + targetTransform.Forward() * speed * glm::length(d) / kLeadDivisor;
    // Carrying the point on past the target keeps a bullet that misses flying on to the border.
    p += engine::Vec3(d.x, 0, d.z) + engine::Vec3(0, kAimHeight, 0);
    return p;
}

void Dogfight_PlayerShooting::Shoot() {
    if (!target || !shotTemplate) {
        return;
    }
    const engine::Vec3 first = MuzzlePosition(gunEnd);
    const engine::Vec3 a = GetExpectedTargetPosition() - first;
    // FireFrom normalizes this vector, so a zero length must stop here; the negated comparison
    // also stops a NaN length.
    if (!(glm::length(a) > 1e-6f)) {
        return;
    }
    const PlayerID* ownID = GetObject().GetComponentInParent<PlayerID>();
    const int shooter = ownID != nullptr ? ownID->myID : 0;
    // Both bullets take the first muzzle's direction, so the pair flies parallel.
    FireFrom(first, a, shooter);
    FireFrom(MuzzlePosition(gunEnd2), a, shooter);
}

engine::Vec3 Dogfight_PlayerShooting::MuzzlePosition(const engine::Ref<engine::Object>& muzzle) const {
    // A missing muzzle falls back to the plane's own position, so both bullets are still fired.
    const engine::Object* object = muzzle.Get();
    return object != nullptr ? object->GetTransform().Position() : GetTransform().Position();
}

void Dogfight_PlayerShooting::FireFrom(const engine::Vec3& muzzle, const engine::Vec3& direction, int shooter) {
    const engine::Vec3 unit = glm::normalize(direction);
    engine::Object& bullet =
        GetWorld().Clone(*shotTemplate.Get(), muzzle, engine::LookRotation(unit, engine::Vec3(0, 1, 0)));
    if (auto* body = bullet.GetComponent<engine::Rigidbody>()) {
        body->AddForce(unit * shotForce, engine::ForceMode::Impulse);
    }
    // The id goes to both components: PlayerID marks the bullet's owner, while the projectile
    // passes its own copy to the hit handling.
    if (auto* id = bullet.GetComponent<PlayerID>()) {
        id->SetID(shooter);
    }
    if (auto* projectile = bullet.GetComponent<Dogfight_Projectile>()) {
        projectile->SetPlayerID(shooter);
    }
}

std::vector<Dogfight_PlayerMovement*> Dogfight_PlayerShooting::PlaneMovements() const {
    std::vector<Dogfight_PlayerMovement*> found;
    for (const auto& ref : allPlaneMovements) {
        if (Dogfight_PlayerMovement* movement = ref.Get()) {
            found.push_back(movement);
        }
    }
    return found;
}

} // namespace game
