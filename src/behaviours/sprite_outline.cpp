#include "behaviours/sprite_outline.h"

#include "behaviours/scene_data_fault.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/scene/object.h"

namespace game {

void SpriteOutline::OnEnable() {
    spriteDrawer = GetComponent<engine::SpriteRenderer>();
    UpdateOutline(true);
}

// Refreshed every frame so that a colour set on the field shows at once.
void SpriteOutline::OnUpdate() {
    UpdateOutline(true);
}

void SpriteOutline::OnDisable() {
    // While the object is being destroyed its sprite may already be gone, and then there is no outline left to clear.
    if (spriteDrawer.Get() != nullptr) {
        UpdateOutline(false);
    }
}

void SpriteOutline::UpdateOutline(bool outline) {
    engine::SpriteRenderer* sprite = spriteDrawer.Get();
    if (sprite == nullptr) {
        ThrowMissingPart("SpriteRenderer");
    }
    engine::MaterialPropertyBlock block;
    sprite->GetPropertyBlock(block);
    block.SetFloat("_Outline", outline ? 1.0f : 0.0f);
    block.SetColor("_OutlineColor", color);
    sprite->SetPropertyBlock(block);
}

} // namespace game
