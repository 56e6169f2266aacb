#pragma once

// A jumping figure: a 2D rigid body that jumps when scene data calls Jump (the player's button). Whether a jump is
// allowed depends on the ground under the figure, a spare jump in the air, a platform it touches or a switch that
// always allows it; the impulse is capped so a strong push never launches the figure too fast.

#include "engine/physics/physics_layers.h"
#include "engine/scene/component.h"

namespace game {

class PlayerJump : public engine::Component {
public:
    float jumpForce = 50;
    float maxJumpVelocity = 30;
    bool canDoubleJump = false;
    bool canAlwaysJump = false;
    bool setVelocityTo0BeforeJump = false;
    bool canJumpOnPlatform = false;
    bool scoreOnJump = false;
    engine::LayerMask groundLayer = 0;

    /// One jump attempt: allowed on the ground, with a spare air jump, always, or on a platform.
    void Jump();
    /// Casts down from the figure against the ground layers; a hit gives the air jump back.
    bool GetIsGrounded();

    bool HasDoubleJumped() const { return hasDoubleJumped_; }
    bool TouchingPlatform() const { return touchingPlatform_; }

    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnCollisionExit2D(const engine::Collision2D& collision) override;

private:
    /// Half the height of the figure's collider, or 0 without one.
    float HalfColliderHeight() const;

    bool hasDoubleJumped_ = false;
    bool touchingPlatform_ = false;
    bool isGrounded_ = true;
};

} // namespace game
