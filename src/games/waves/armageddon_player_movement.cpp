/*
 * Moves the runner sideways each frame by its held direction, independent of the frame rate.
 */
#include "games/waves/armageddon_player_movement.h"

#include "engine/scene/time.h"
#include "engine/scene/transform.h"

#include <algorithm>

namespace game {

void Armageddon_PlayerMovement::OnUpdate() {
    if (direction_ == 0) {
        return;
    }
    engine::Transform& transform = GetTransform();
    engine::Vec3 position = transform.Position();
    // Clamped after the step: from 14.95, a step of 0.14 ends at 15, not 15.09.
    position.x = std::clamp(position.x + static_cast<float>(direction_) * speed * GetTime().deltaTime, minX, maxX);
    transform.SetPosition(position);
}

} // namespace game
