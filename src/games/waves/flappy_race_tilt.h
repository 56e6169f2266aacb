#pragma once

// Tips a FlappyRace flyer's picture with its climb and fall: nose up after a flap, nose down as it drops, so the
// players read at a glance who is falling. It turns only its own object (the picture), never the body.

#include "engine/scene/component.h"

namespace game {

class FlappyRace_Tilt : public engine::Component {
public:
    /// Degrees of tilt per unit per second of vertical speed.
    float degreesPerSpeed = 4;
    /// Steepest nose-up and nose-down angles, degrees.
    float maxUp = 25;
    float maxDown = 60;

    void OnUpdate() override;

    /// The tilt for a vertical speed, within the limits.
    float TiltFor(float verticalSpeed) const;
};

} // namespace game
