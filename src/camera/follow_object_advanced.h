#pragma once

// Makes an object (a camera rig, a label, a marker) trail a player's object at an offset, after all other updates,
// with a dead zone per side and a switch per direction; it finds the first "Player" object itself when none is set.

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/routine.h"

namespace engine {
class Registry;
}

namespace game {

void RegisterCamera(engine::Registry& registry);

class FollowObjectAdvanced : public engine::Component {
public:
    engine::Ref<engine::Object> player;
    bool useParentTransform = false;
    float xOffset = 4;
    float yOffset = 4;
    float zOffset = 4;
    bool canMoveUp = true;
    bool canMoveDown = true;
    bool canMoveLeft = true;
    bool canMoveRight = true;
    bool canMoveForward = true;
    bool canMoveBack = true;
    /// Share of the remaining way covered per second.
    float followSpeed = 10;
    bool isFollowing = true;

    void OnCreate() override;
    void OnLateUpdate() override;
    void OnDisable() override;

private:
    friend void RegisterCamera(engine::Registry& registry);

    engine::Routine SearchForPlayer();

    bool searchingForPlayer = false;
    engine::Vec3 myCurrentTargetPosition{0, 0, 0};
    float marginDistanceXLeft = 0;
    float marginDistanceXRight = 0;
    float marginDistanceYUp = 0;
    float marginDistanceYDown = 0;
    float marginDistanceZForward = 0;
    float marginDistanceZBack = 0;
};

} // namespace game
