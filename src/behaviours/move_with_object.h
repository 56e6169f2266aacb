#pragma once

// Carries an object along with another one (a rider on a platform, a label on a player), keeping the offset they
// had at start on the axes it may follow.

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace game {

class MoveWithObject : public engine::Component {
public:
    engine::Ref<engine::Object> targetTransform;
    bool canMoveHorizontally = true;
    bool canMoveVertically = true;
    bool isFollowing = true;

    void OnStart() override;
    void OnUpdate() override;

private:
    float xOffset = 0;
    float yOffset = 0;
};

} // namespace game
