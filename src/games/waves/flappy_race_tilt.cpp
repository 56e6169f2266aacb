/*
 * Turns the vertical speed of the body found through the parents into a limited z rotation every
 * frame.
 */
#include "games/waves/flappy_race_tilt.h"

#include "engine/physics/rigidbody2d.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

#include <algorithm>

namespace game {

float FlappyRace_Tilt::TiltFor(float verticalSpeed) const {
    // At 4 degrees per unit, speed 5 gives 20, speed 10 is cut to 25 and speed -20 to -60.
    return std::clamp(verticalSpeed * degreesPerSpeed, -maxDown, maxUp);
}

void FlappyRace_Tilt::OnUpdate() {
    const auto* body = GetObject().GetComponentInParent<engine::Rigidbody2D>();
    if (body == nullptr) {
        return;
    }
    GetTransform().SetLocalEulerAngles(engine::Vec3(0, 0, TiltFor(body->Velocity().y)));
}

} // namespace game
