#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace game {

// Picks world objects by touch in the games played by tapping: every finger that lands (and every press of the
// primary mouse button) clicks the clickable object under it, once.
class InputHandler : public engine::Component {
public:
    void OnUpdate() override;

    /// Clicks object when it carries a ClickableObject.
    void HitObject(engine::Object* object);

private:
    void PickAt(engine::Vec2 screenPoint);
};

} // namespace game
