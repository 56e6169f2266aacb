/*
 * Draws a picture from the shared pool once at the start step and hands its path to the image.
 */
#include "core/ui_apply_random_sprite.h"

#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/ui/graphic.h"

namespace game {

void UIApplyRandomSprite::OnStart() {
    auto* image = GetComponent<engine::Image>();
    if (image == nullptr) {
        return;
    }
    const ColorManager* colors = ColorManager::Instance.Get();
    // The image keeps the picture it already has when there is no pool.
    if (colors == nullptr) {
        engine::Log::Error(GetObject().name + ": no ColorManager to draw a random picture from");
        return;
    }
    image->sprite = colors->GetRandomSprite(spriteCategory).path;
}

} // namespace game
