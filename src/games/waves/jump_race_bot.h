#pragma once

// The computer's figure in JumpRace: while it rides a platform it watches the next platform of its lane above it and
// jumps once that one has been over it for its reaction time. It judges the overlap with an error drawn anew for
// every platform, and the platforms keep sliding while it reacts and rises, so now and then it jumps into nothing.

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace game {

class PlayerJump;
class StickyPlatform;

class JumpRace_Bot : public engine::Component {
public:
    int myID = 1;
    float minReactionSeconds = 0.12f;
    float maxReactionSeconds = 0.4f;
    /// Largest misjudgement of where the next platform is, world units to either side.
    float maxAimError = 0.5f;
    /// Height over its own feet up to which a platform counts as within reach.
    float reach = 3.2f;

    void OnStart() override;
    void OnUpdate() override;

private:
    /// The lowest platform of the lane whose top lies above the figure's feet and within reach, or null.
    StickyPlatform* NextPlatformAbove(float feet) const;

    engine::Ref<PlayerJump> jump_;
    engine::Ref<StickyPlatform> target_;
    float reaction_ = 0;
    float aimError_ = 0;
    float overlapSeconds_ = 0;
};

} // namespace game
