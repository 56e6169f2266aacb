#pragma once

#include "engine/scene/component.h"

namespace game {

// A hint or overlay that vanishes at the first touch, click or key press.
class DestroyObjectOnInput : public engine::Component {
public:
    void OnUpdate() override;
};

} // namespace game
