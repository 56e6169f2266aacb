#pragma once

// Keeps a flat picture or label in a 3D scene facing the main camera; it is mirrored once on start so that it does
// not read backwards when seen from the front.

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace game {

class RotateTowardsCamera : public engine::Component {
public:
    void OnStart() override;
    void OnUpdate() override;

private:
    engine::Ref<engine::Object> cameraTransform;
};

} // namespace game
