#pragma once

// Keeps an interface element drawn on top of its siblings by moving it to the end of its parent's children.

#include "engine/scene/component.h"

namespace game {

class KeepAsLastTransformSibling : public engine::Component {
public:
    void OnUpdate() override;
};

} // namespace game
