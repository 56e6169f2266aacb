#pragma once

#include "core/color_manager.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace game {

// Gives a sprite object (a bird, an animal, a helicopter) a random picture of a pool on start, and rebuilds its box
// collider so that the collision shape fits the picture now shown.
class SpriteApplyRandomSprite : public engine::Component {
public:
    ColorManager::RandomSpriteCategory spriteCategory = ColorManager::RandomSpriteCategory::birds;

    void OnStart() override;

private:
    engine::Routine ResetBoxCollider();
};

} // namespace game
