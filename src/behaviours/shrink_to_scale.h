#pragma once

// Shrinks (or grows) an object steadily from one scale to another over a fixed time, then holds it there.

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace game {

class ShrinkToScale : public engine::Component {
public:
    engine::Vec3 initialScale{1, 1, 1};
    engine::Vec3 targetScale{0.5f, 0.5f, 0.5f};
    float timeToShrink = 30;

    void OnUpdate() override;

private:
    float shrinkT = 0;
};

} // namespace game
