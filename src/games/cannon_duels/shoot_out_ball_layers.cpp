/*
 * Turns collisions between the ball layer and each listed layer off on creation and back on at
 * destruction.
 */
#include "games/cannon_duels/shoot_out_ball_layers.h"

#include "engine/physics/physics2d_system.h"
#include "engine/scene/world.h"

namespace game {

void ShootOut_BallLayers::OnCreate() {
    Apply(true);
}

// Uses the fields as they are now, so they must still hold the layers that OnCreate switched off.
void ShootOut_BallLayers::OnDestroy() {
    Apply(false);
}

void ShootOut_BallLayers::Apply(bool ignore) {
    engine::Physics2DSystem& physics = GetWorld().GetSystem<engine::Physics2DSystem>();
    for (int layer : passThroughLayers) {
        physics.IgnoreLayerCollision(ballLayer, layer, ignore);
    }
}

} // namespace game
