#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class Image;
}

namespace game {

// Names the face and the symbol of a menu button for scene data; it has no behaviour of its own.
class MenuButton : public engine::Component {
public:
    engine::Ref<engine::Image> buttonImage;
    engine::Ref<engine::Image> buttonSymbol;
};

} // namespace game
