/*
 * A trigger contact goes to a static routine that takes the shot as a plain component, so it needs
 * nothing specific to this class. It sorts out the shooter's own tank first, then deals damage,
 * and finally ends the shot.
 */
#include "games/tanks/tanks_projectile.h"

#include "core/player_health.h"
#include "core/player_id.h"
#include "engine/physics/collider3d.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace game {

void Tanks_Projectile::OnTriggerEnter(engine::Collider3D& other) {
    HitAndEnd(*this, other, myPlayerID, destroyParticleTemplate);
}

void Tanks_Projectile::HitAndEnd(engine::Component& shot, engine::Collider3D& other, int myPlayerID,
                                 const engine::Prefab& destroyParticleTemplate) {
    engine::Object& hit = other.GetObject();
    if (hit.tag == "Player") {
        const PlayerID* id = hit.GetComponent<PlayerID>();
        if (id != nullptr && id->myID == myPlayerID) {
            // Leaves before the destroy below, so the shell flies on out of its own tank.
            return;
        }
        PlayerHealth* health = hit.GetComponent<PlayerHealth>();
        // The health component may sit on a child of the object that was hit.
        if (health == nullptr) {
            health = hit.GetComponentInChildren<PlayerHealth>();
        }
        if (health != nullptr) {
            health->TakeDamage(1);
        }
    }
    engine::World& world = shot.GetWorld();
    if (const engine::Object* effect = destroyParticleTemplate.Get()) {
        world.Clone(*effect, shot.GetTransform().Position(), engine::Quat(1, 0, 0, 0));
    }
    // Also reached for a player object without health.
    world.Destroy(shot.GetObject());
}

} // namespace game
