#include "games/tanks/tanks_tank_wreck.h"

#include "core/player_health.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace game {

void Tanks_TankWreck::OnDisable() {
    const PlayerHealth* health = GetComponent<PlayerHealth>();
    const engine::Object* effect = explosionTemplate.Get();
    // Switching off for any other reason (a seat that does not play, the scene closing) leaves no wreck.
    if (health == nullptr || health->health > 0 || effect == nullptr || GetObject().IsDestroyed()) {
        return;
    }
    GetWorld().Clone(*effect, GetTransform().Position(), engine::Quat(1, 0, 0, 0));
}

} // namespace game
