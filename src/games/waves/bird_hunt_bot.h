#pragma once

// The computer's crosshair in BirdHunt: it glides towards the nearest bird of its own player and waits over it for
// the crosshair's next shot, a little slower than a quick thumb.

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace game {

class BirdHunt_CrossHair;

class BirdHunt_Bot : public engine::Component {
public:
    float speed = 5;
    /// Seconds between two choices of target.
    float decisionCooldown = 0.4f;

    void OnStart() override;
    void OnUpdate() override;

private:
    float cooldown_ = 0;
    engine::Ref<engine::Object> target_;
    engine::Ref<BirdHunt_CrossHair> crossHair_;
};

} // namespace game
