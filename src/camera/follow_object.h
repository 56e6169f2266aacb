#pragma once

// Makes an object glide after the first "Player" object (or a set one) at an x/y offset, ignoring small moves
// inside a dead zone.

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class Registry;
}

namespace game {

void RegisterCamera(engine::Registry& registry);

class FollowObject : public engine::Component {
public:
    engine::Ref<engine::Object> objectToFollow;
    float xOffset = 4;
    float yOffset = 4;
    /// Share of the remaining distance covered per second.
    float followSpeed = 10;
    bool isFollowing = true;

    void OnStart() override;
    void OnUpdate() override;

private:
    friend void RegisterCamera(engine::Registry& registry);

    engine::Vec3 myCurrentTargetPosition{0, 0, 0};
    float marginDistanceX = 1;
    float marginDistanceY = 0.3f;
};

} // namespace game
