#include "camera/follow_object_advanced.h"

#include "engine/scene/time.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Where one axis of the follower heads: its place next to the followed object when it is outside the dead zone on
// that side and may move that way, else where it is.
float AxisTarget(float own, float place, bool canIncrease, float increaseMargin, bool canDecrease,
                 float decreaseMargin) {
    const float d = own - place;
    if (d < 0 && canIncrease && std::fabs(d) > increaseMargin) {
        return place;
    }
    if (d > 0 && canDecrease && std::fabs(d) > decreaseMargin) {
        return place;
    }
    return own;
}

} // namespace

void FollowObjectAdvanced::OnCreate() {
    if (!useParentTransform) {
        return;
    }
    if (engine::Transform* parent = GetTransform().Parent()) {
        player = parent->GetObject().GetRef();
    }
}

void FollowObjectAdvanced::OnLateUpdate() {
    const engine::Object* followed = player.Get();
    if (followed == nullptr) {
        if (!searchingForPlayer) {
            searchingForPlayer = true;
            StartRoutine(SearchForPlayer());
        }
        return;
    }
    if (!isFollowing) {
        return;
    }
    const engine::Vec3 own = GetTransform().Position();
    const engine::Vec3 other = followed->GetTransform().Position();
    myCurrentTargetPosition = own;
    myCurrentTargetPosition.x =
        AxisTarget(own.x, other.x + xOffset, canMoveRight, marginDistanceXRight, canMoveLeft, marginDistanceXLeft);
    myCurrentTargetPosition.y =
        AxisTarget(own.y, other.y + yOffset, canMoveUp, marginDistanceYUp, canMoveDown, marginDistanceYDown);
    myCurrentTargetPosition.z =
        AxisTarget(own.z, other.z + zOffset, canMoveForward, marginDistanceZForward, canMoveBack, marginDistanceZBack);
    const float fraction = std::clamp(followSpeed * GetTime().deltaTime, 0.0f, 1.0f);
    GetTransform().SetPosition(own + (myCurrentTargetPosition - own) * fraction);
}

// Routines end when the object is switched off; the flag must drop with them or the search would never restart.
void FollowObjectAdvanced::OnDisable() {
    searchingForPlayer = false;
}

engine::Routine FollowObjectAdvanced::SearchForPlayer() {
    while (player.Get() == nullptr) {
        co_await engine::WaitForSeconds(0.1);
        player = GetWorld().FindWithTag("Player");
    }
    searchingForPlayer = false;
}

} // namespace game
