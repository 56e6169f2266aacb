#pragma once

#include "core/color_manager.h"
#include "engine/scene/component.h"

namespace game {

// Gives a UI image a random picture of a pool on start (menu and result decorations).
class UIApplyRandomSprite : public engine::Component {
public:
    ColorManager::RandomSpriteCategory spriteCategory = ColorManager::RandomSpriteCategory::birds;

    void OnStart() override;
};

} // namespace game
