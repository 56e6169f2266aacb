#pragma once

#include "engine/scene/component.h"

#include <vector>

namespace game {

// Sets up the shoot-out's collision rule for balls: balls fly through each other, so two cannons firing at each
// other do not stop each other's balls in the middle for ever, while paddles still deflect them. The rule is undone
// with the scene.
class ShootOut_BallLayers : public engine::Component {
public:
    int ballLayer = 8;
    std::vector<int> passThroughLayers{8};

    void OnCreate() override;
    void OnDestroy() override;

private:
    void Apply(bool ignore);
};

} // namespace game
