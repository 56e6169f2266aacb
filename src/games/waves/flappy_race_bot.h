#pragma once

// The computer's flyer in FlappyRace: it flaps to hold its figure at the height of the next wall's gap. It looks at
// the gap only now and then (its reaction time), so a moving gap has gone on by the time it reacts, and for every
// wall it aims a little off the middle by a random amount; it clears easy walls almost always and loses hearts at
// the narrow, moving ones.

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class Rigidbody2D;
}

namespace game {

class FlappyRace_Wall;
class PlayerJump;

class FlappyRace_Bot : public engine::Component {
public:
    /// Seconds between two looks at the gap it steers for.
    float reactionSeconds = 0.25f;
    /// Largest distance from the gap's middle it aims at, world units; drawn anew for every wall.
    float aimError = 0.7f;
    /// Shortest time between two flaps, seconds.
    float flapCooldown = 0.15f;

    void OnStart() override;
    void OnUpdate() override;

    /// The height at which a flyer that bobs up by rise after every flap should flap to bob around target.
    static float FlapHeight(float target, float rise) { return target - rise / 2; }

private:
    /// The nearest wall that the figure has not yet passed, or null.
    FlappyRace_Wall* NextWall() const;
    /// Picks the gap to steer for on a new wall and the aim offset for it.
    void JudgeWall(FlappyRace_Wall& wall);
    /// Height gained by one flap from a standstill, under the figure's gravity.
    float RiseOfOneFlap() const;

    engine::Ref<PlayerJump> jump_;
    engine::Ref<engine::Rigidbody2D> body_;
    engine::Ref<FlappyRace_Wall> judgedWall_;
    int gapIndex_ = 0;
    float aimOffset_ = 0;
    float seenGapHeight_ = 0;
    float nextLookIn_ = 0;
    float sinceFlap_ = 0;
    float restHeight_ = 0;
};

} // namespace game
