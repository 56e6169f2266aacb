#pragma once

// Draws its object's sprite just above another sprite, whatever layer and order that one has.

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class SortingLayerHigherThanOther : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> otherRenderer;

    void OnStart() override;
};

} // namespace game
