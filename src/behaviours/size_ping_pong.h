#pragma once

// Makes an object breathe: its size swings between its start size and a larger absolute size and back.

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace game {

class SizePingPong : public engine::Component {
public:
    /// Absolute scale at the top of the swing, not a factor.
    float largerScale = 1.2f;
    float speed = 0.5f;
    float startOffset = 0;
    bool randomizeStartOffset = false;

    void OnStart() override;
    void OnUpdate() override;

private:
    float initialScale = 1;
    float t = 0;
    float pingPongT = 0;
    engine::Vec3 largeScale{1, 1, 1};
    engine::Vec3 smallScale{1, 1, 1};
};

} // namespace game
