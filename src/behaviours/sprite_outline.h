#pragma once

// Draws an outline of a given colour around its object's sprite while the component is enabled (a selected or
// highlighted piece); switching the component off removes the outline.

#include "engine/core/color.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class SpriteOutline : public engine::Component {
public:
    engine::Color color = engine::Color::White();

    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;

    /// Writes the outline switch and colour into the sprite's per-object material overrides.
    void UpdateOutline(bool outline);

private:
    engine::Ref<engine::SpriteRenderer> spriteDrawer;
};

} // namespace game
