#pragma once

#include "engine/graphics/sprite_renderer.h"
#include "engine/scene/component.h"

#include <string>

namespace game {

// The name and the rules of the scene's game, shown by the rules panel.
class InfoTextData : public engine::Component {
public:
    std::string gameNameText;
    std::string gameInfoText;
    engine::SpriteAsset optionalSprite;
};

} // namespace game
