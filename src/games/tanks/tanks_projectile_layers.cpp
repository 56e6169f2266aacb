/*
 * Switches off collisions between the shell layer and each listed layer on creation, and switches
 * them back on at destruction.
 */
#include "games/tanks/tanks_projectile_layers.h"

#include "engine/physics/physics3d_system.h"
#include "engine/scene/world.h"

namespace game {

void Tanks_ProjectileLayers::OnCreate() {
    Apply(true);
}

void Tanks_ProjectileLayers::OnDestroy() {
    Apply(false);
}

void Tanks_ProjectileLayers::Apply(bool ignore) {
    engine::Physics3DSystem& physics = GetWorld().GetSystem<engine::Physics3DSystem>();
    // By default this covers the pairs 8-8 and 8-9; the first makes shells ignore each other.
    for (int layer : passThroughLayers) {
        physics.IgnoreLayerCollision(projectileLayer, layer, ignore);
    }
}

} // namespace game
