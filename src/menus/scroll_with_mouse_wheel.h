#pragma once

#include "engine/scene/component.h"

namespace game {

// Lets the desktop mouse wheel scroll the scroll view on its own object while the mouse is over it, as a drag would.
class ScrollWithMouseWheel : public engine::Component {
public:
    /// Distance one wheel step moves the content, in the canvas's reference units.
    float unitsPerStep = 140.0f;

    void OnUpdate() override;
};

} // namespace game
