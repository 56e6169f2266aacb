/*
 * Moves the object each update towards a place offset from a followed object, looking that object
 * up by tag whenever the reference is empty, and leaves an axis alone while its error is within
 * its margin.
 */
#include "camera/follow_object.h"

#include "engine/scene/time.h"
#include "engine/scene/world.h"

#include <cmath>

namespace game {

void FollowObject::OnStart() {
    if (objectToFollow.Get() == nullptr) {
        objectToFollow = GetWorld().FindWithTag("Player");
    }
}

void FollowObject::OnUpdate() {
    if (!isFollowing) {
        return;
    }
    if (objectToFollow.Get() == nullptr) {
        objectToFollow = GetWorld().FindWithTag("Player");
    }
    const engine::Object* followed = objectToFollow.Get();
    if (followed == nullptr) {
        return;
    }
    const engine::Vec3 own = GetTransform().Position();
    const engine::Vec3 other = followed->GetTransform().Position();
    const float ex = std::fabs(own.x - other.x - xOffset);
    const float ey = std::fabs(own.y - other.y - yOffset);
    myCurrentTargetPosition = own;
    const bool outsideX = ex > marginDistanceX;
    const bool outsideY = ey > marginDistanceY;
    // An axis inside its margin keeps its own coordinate, so a correction on x does not drag y
    // along.
    if (outsideX) {
        myCurrentTargetPosition.x = other.x + xOffset;
    }
    if (outsideY) {
        myCurrentTargetPosition.y = other.y + yOffset;
    }
    if (outsideX || outsideY) {
        // Two units away, at speed 10 and a 0.02 s frame, the step is 0.4, so the glide slows as
        // the gap closes.
        const float step = glm::distance(own, myCurrentTargetPosition) * GetTime().deltaTime * followSpeed;
        GetTransform().SetPosition(engine::MoveTowards(own, myCurrentTargetPosition, step));
    }
}

} // namespace game
