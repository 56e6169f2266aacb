#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/prefab.h"

namespace game {

// The gun of a cannon whose barrel the game turns: every TryToShoot clones the projectile at the muzzle and pushes
// it along the barrel with one impulse, in the colour and for the score of the cannon's owner. With
// onlyOneProjectileAllowed a new shot waits until the last projectile has gone.
class CannonShootingScript : public engine::Component {
public:
    /// The muzzle; the impulse runs from the cannon's pivot (this object) to it.
    engine::Ref<engine::Object> gunEnd;
    /// Impulse per world unit between pivot and muzzle.
    float firePower = 30;
    /// A 2D rigid body with SpriteApplyPlayerColor and PlayerScoreDamageTrigger and, optionally, PlayerID.
    engine::Prefab projectileTemplate;
    bool onlyOneProjectileAllowed = false;

    /// Fires, unless only one projectile is allowed and the last one still exists.
    void TryToShoot();

    /// The last projectile fired, or null once it has been removed.
    engine::Object* CurrentProjectile() const { return currentProjectile.Get(); }

protected:
    /// Work right before a shot (aiming); false calls the shot off.
    virtual bool PrepareShot() { return true; }
    /// The factor of the pivot-to-muzzle offset that gives the impulse.
    virtual float ImpulseScale() const { return firePower; }

private:
    void Fire();
    void HandOverOwner(engine::Object& projectile) const;

    engine::Ref<engine::Object> currentProjectile;
};

} // namespace game
