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
            // The picture stays, but the collider is still fitted to it below.
            engine::Log::Error(GetObject().name + ": no ColorManager to draw a random picture from");
        } else {
            sprite->sprite = colors->GetRandomSprite(spriteCategory);
        }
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
    // A fresh collider fitted to the picture shown now; the old settings are not carried over.
    auto* collider = GetObject().AddComponent<engine::BoxCollider2D>();
    if (const auto* sprite = GetComponent<engine::SpriteRenderer>()) {
        const engine::Bounds bounds = sprite->LocalBounds();
        collider->SetSize({bounds.Size().x, bounds.Size().y});
        collider->SetOffset({bounds.center.x, bounds.center.y});
    }
}

} // namespace game
