#pragma once

// Widens a fixed orthographic camera, once when it is created, so that a given world width fits across the screen
// whatever its shape; it never shrinks a camera that already shows more.

#include "engine/scene/component.h"

namespace game {

class AdjustCameraSize : public engine::Component {
public:
    float worldWidthInUnits = 20;

    void OnCreate() override;
};

} // namespace game
