#include "core/sprite_apply_random_sprite.h"

#include "engine/core/log.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/physics/collider2d.h"
#include "engine/scene/world.h"

namespace game {

void SpriteApplyRandomSprite::OnStart() {
    if (auto* sprite = GetComponent<engine::SpriteRenderer>()) {
        const ColorManager* colors = ColorManager::Instance.Get();
        if (colors == nullptr) {
            engine::Log::Error(GetObject().name + ": no ColorManager to draw a random picture from");
            return;
        }
        sprite->sprite = colors->GetRandomSprite(spriteCategory);
    }
    if (GetComponent<engine::BoxCollider2D>() != nullptr) {
        StartRoutine(ResetBoxCollider());
    }
}

engine::Routine SpriteApplyRandomSprite::ResetBoxCollider() {
    if (auto* old = GetComponent<engine::BoxCollider2D>()) {
        GetWorld().Destroy(*old);
    }
    co_await engine::NextFrame();
    // A fresh collider with a zero size fits itself to the picture shown now; the old settings are not carried over.
    GetObject().AddComponent<engine::BoxCollider2D>();
}

} // namespace game
