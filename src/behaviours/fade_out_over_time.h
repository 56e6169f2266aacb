#pragma once

// Fades a sprite to fully transparent over a fixed time (marks, trails, leftovers); the object itself stays.

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class FadeOutOverTime : public engine::Component {
public:
    float time = 15;

    void OnStart() override;
    void OnUpdate() override;

private:
    float t = 0;
    engine::Ref<engine::SpriteRenderer> myRenderer;
    float initialAlpha = 1;
};

} // namespace game
