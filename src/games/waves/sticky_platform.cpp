#include "games/waves/sticky_platform.h"

#include "engine/physics/collider2d.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

namespace game {

namespace {

constexpr const char* kPlayerTag = "Player";

} // namespace

void StickyPlatform::OnCollisionEnter2D(const engine::Collision2D& collision) {
    engine::Object& other = collision.GetObject();
    // Only a player above the platform's own position rides; one bumping it from below or the side does not.
    if (other.tag != kPlayerTag || other.GetTransform().Position().y <= GetTransform().Position().y) {
        return;
    }
    other.GetTransform().SetParent(&GetTransform(), true);
}

void StickyPlatform::OnCollisionExit2D(const engine::Collision2D& collision) {
    engine::Object& other = collision.GetObject();
    if (other.tag != kPlayerTag || other.IsDestroyed()) {
        return;
    }
    // Whatever carries him now, a player who leaves this platform stands on his own again.
    other.GetTransform().SetParent(nullptr, true);
}

} // namespace game
