#pragma once

// The computer's figure in HurdleRace: for every hurdle coming at it, it picks how close to let it come before it
// jumps, somewhere between too early and too late, so that it clears most hurdles and now and then misjudges one.

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class Object;
}

namespace game {

class PlayerJump;

class HurdleRace_Bot : public engine::Component {
public:
    /// Nearest distance (world units, hurdle front to figure) at which it may take off.
    float minLead = 0.6f;
    /// Furthest distance at which it may take off.
    float maxLead = 3.4f;

    void OnStart() override;
    void OnUpdate() override;

private:
    /// The nearest hurdle still ahead of the figure, or null.
    engine::Object* NearestHurdleAhead() const;

    engine::Ref<PlayerJump> jump_;
    engine::Ref<engine::Object> judgedHurdle_;
    float takeOffDistance_ = 0;
    bool jumpedThisHurdle_ = false;
};

} // namespace game
