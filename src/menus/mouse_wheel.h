#pragma once

#include "engine/scene/world_system.h"

namespace game {

// The desktop mouse wheel's turns in the current frame; the app hands every wheel event to it, and it forgets them
// at the end of the frame.
class MouseWheel : public engine::WorldSystem {
public:
    explicit MouseWheel(engine::World&) {}

    /// Adds wheel steps; positive turns away from the user (scroll up).
    void AddSteps(float steps) { steps_ += steps; }
    /// Steps turned in this frame.
    float Steps() const { return steps_; }

    void OnFrameEnd(engine::World&) override { steps_ = 0.0f; }

private:
    float steps_ = 0.0f;
};

} // namespace game
