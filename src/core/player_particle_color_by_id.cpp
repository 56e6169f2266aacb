/*
 * Finds the owner at the start and sets the particle system's start colour to the colors field
 * with the owner's colour put in. InPlayerColor works on a copy, so the field itself keeps the
 * scene's values.
 */
#include "core/player_particle_color_by_id.h"

#include "core/color_manager.h"
#include "core/player_colors.h"
#include "engine/core/log.h"
#include "engine/graphics/particle_system.h"
#include "engine/scene/object.h"

namespace game {

void PlayerParticleColorByID::OnStart() {
    if (canFindIDInParent) {
        PlayerID* found = FindPlayerIDInParents(GetObject());
        playerID = found != nullptr ? found->RefTo(found) : engine::Ref<PlayerID>();
    }
    const PlayerID* owner = playerID.Get();
    if (owner == nullptr) {
        engine::Log::Error(GetObject().name + ": PlayerParticleColorByID has no PlayerID");
        return;
    }
    if (auto* particles = GetComponent<engine::ParticleSystem>()) {
        particles->startColor = InPlayerColor(colors, ColorManager::PlayerColor(owner->myID));
    }
}

// Every colour the mode can pick takes the player's colour; the other modes keep their own opacity, so fades and
// random transparency stay as the scene set them.
engine::MinMaxGradient PlayerParticleColorByID::InPlayerColor(engine::MinMaxGradient start,
                                                              const engine::Color& color) {
    // For a player colour of (1, 0, 0), a target of (0.2, 0.4, 0.6, 0.3) becomes (1, 0, 0, 0.3).
    auto keepAlpha = [&color](engine::Color& target) { target = engine::Color{color.r, color.g, color.b, target.a}; };
    auto paint = [&color](engine::Gradient& gradient) {
        // Without a key the loop below would have nothing to paint, so an empty gradient gets one
        // at 0. Alpha keys are not touched.
        if (gradient.colorKeys.empty()) {
            gradient.colorKeys.push_back({color, 0.0f});
        }
        for (engine::GradientColorKey& key : gradient.colorKeys) {
            key.color = color;
        }
    };
    // Takes the player's alpha too, unlike the colours below.
    start.color = color;
    keepAlpha(start.colorMin);
    keepAlpha(start.colorMax);
    paint(start.gradient);
    paint(start.gradientMin);
    paint(start.gradientMax);
    return start;
}

} // namespace game
