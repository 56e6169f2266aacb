/*
 * Start caches the sprite and its alpha; each update advances the progress t and scales the cached
 * alpha by what is left.
 */
#include "behaviours/fade_out_over_time.h"

#include "behaviours/scene_data_fault.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"

#include <algorithm>

namespace game {

void FadeOutOverTime::OnStart() {
    auto* sprite = GetComponent<engine::SpriteRenderer>();
    if (sprite == nullptr) {
        ThrowMissingPart("SpriteRenderer");
    }
    myRenderer = sprite;
    initialAlpha = sprite->color.a;
}

void FadeOutOverTime::OnUpdate() {
    engine::SpriteRenderer* sprite = myRenderer.Get();
    if (sprite == nullptr) {
        ThrowMissingPart("SpriteRenderer");
    }
    t += GetTime().deltaTime / time;
    // An initial alpha of 0.8 is 0.4 at t = 0.5; past 1 the clamp holds it at 0.
    sprite->color.a = initialAlpha * (1.0f - std::clamp(t, 0.0f, 1.0f));
}

} // namespace game
