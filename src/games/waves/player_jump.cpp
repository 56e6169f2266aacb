/*
 * Turns jump requests into an upward impulse on the rigid body. Each request first casts a ray for
 * ground, which also renews the air jump, then checks the permissions, pushes the body, caps its
 * speed and may add a point. Collision callbacks keep the platform flag that one of those
 * permissions reads.
 */
#include "games/waves/player_jump.h"

#include "core/match_access.h"
#include "core/player_score_trigger.h"
#include "core/score_manager.h"
#include "engine/core/log.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d_system.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace game {

namespace {

constexpr float kGroundProbeMargin = 0.2f;
constexpr const char* kPlatformTag = "Platform";

} // namespace

float PlayerJump::HalfColliderHeight() const {
    const auto* collider = GetObject().GetComponentInChildren<engine::Collider2D>(false);
    return collider == nullptr ? 0.0f : collider->GetBounds().extents.y;
}

bool PlayerJump::GetIsGrounded() {
    const engine::Vec3 position = GetTransform().Position();
    auto& physics = GetWorld().GetSystem<engine::Physics2DSystem>();
    // The ray starts at the figure's position, so half the collider's height is needed to reach
    // its feet; the margin of 0.2 tolerates a small gap.
    const engine::RaycastHit2D hit =
        physics.Raycast({position.x, position.y}, {0, -1}, HalfColliderHeight() + kGroundProbeMargin, groundLayer);
    isGrounded_ = hit.collider != nullptr;
    if (isGrounded_) {
        hasDoubleJumped_ = false;
    }
    engine::Log::Info(isGrounded_ ? "isGrounded: True" : "isGrounded: False");
    return isGrounded_;
}

void PlayerJump::Jump() {
    engine::Log::Info("JumpAttempt");
    // The ground test runs first and always, so the air jump is handed back before it is asked for.
    const bool grounded = GetIsGrounded();
    // Any one permission is enough. A figure that walked off a ledge still has its air jump, since
    // only a jump made off the ground uses it up.
    const bool allowed =
        grounded || (canDoubleJump && !hasDoubleJumped_) || canAlwaysJump || (canJumpOnPlatform && touchingPlatform_);
    if (!allowed) {
        return;
    }
    // Jumps allowed by canAlwaysJump or by a platform also use up the air jump when the ray finds
    // no ground.
    if (!isGrounded_) {
        hasDoubleJumped_ = true;
    }
    auto* body = GetComponent<engine::Rigidbody2D>();
    if (body != nullptr) {
        if (setVelocityTo0BeforeJump) {
            // Clears falling speed, which would otherwise eat into the impulse; sideways speed
            // stays.
            body->SetVelocity({body->Velocity().x, 0});
        }
        const engine::Vec3 up = GetTransform().Up();
        body->AddForce(engine::Vec2{up.x, up.y} * jumpForce, engine::ForceMode2D::Impulse);
        const engine::Vec2 velocity = body->Velocity();
        // Only upward speed is capped: an impulse leading to 50 is cut to 30 by default.
        if (velocity.y > maxJumpVelocity) {
            body->SetVelocity({velocity.x, maxJumpVelocity});
        }
    }
    // The point is for the allowed jump, whether or not a body was pushed.
    if (scoreOnJump) {
        const auto* owner = GetComponent<PlayerScoreTrigger>();
        ScoreManager* ledger = Ledger();
        if (owner != nullptr && ledger != nullptr) {
            ledger->IncreasePlayerScore(owner->myID, 1);
        }
    }
}

void PlayerJump::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (collision.GetObject().tag == kPlatformTag) {
        touchingPlatform_ = true;
    }
}

void PlayerJump::OnCollisionExit2D(const engine::Collision2D& collision) {
    // One flag for every platform: leaving any of them clears it.
    if (collision.GetObject().tag == kPlatformTag) {
        touchingPlatform_ = false;
    }
}

} // namespace game
