#pragma once

// Replaces the built-in gravity of a 3D body with its own pull, so that single objects (a ball, a plane) can fall
// faster or slower than the rest of the scene.

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class Rigidbody;
}

namespace game {

class CustomGravity3D : public engine::Component {
public:
    float gravityScale = 1;
    /// Pull along the world up axis in units/s², shared by every body with this component.
    static inline float globalGravity = -9.81f;

    void OnEnable() override;
    void OnDisable() override;
    void OnFixedUpdate() override;

private:
    engine::Ref<engine::Rigidbody> m_rb;
    bool hadBuiltInGravity_ = true;
};

} // namespace game
