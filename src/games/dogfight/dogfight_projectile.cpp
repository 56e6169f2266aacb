/*
 * Hands a bullet's trigger contacts to the tank shell's hit handling, together with the shooter's
 * id.
 */
#include "games/dogfight/dogfight_projectile.h"

#include "games/tanks/tanks_projectile.h"

namespace game {

void Dogfight_Projectile::OnTriggerEnter(engine::Collider3D& other) {
    Tanks_Projectile::HitAndEnd(*this, other, myPlayerID, destroyParticleTemplate);
}

void Dogfight_Projectile::SetPlayerID(int id) {
    myPlayerID = id;
}

} // namespace game
