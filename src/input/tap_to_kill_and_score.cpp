/*
 * Gives a tappable object a player ID and colour on start and, when it is tapped, turns it into a
 * point and an effect. OnStart goes through SetIDAndColor, so the ID, myColor and the sprite
 * change together. ClickObject later uses that ID for the score and that colour for the effect.
 */
#include "input/tap_to_kill_and_score.h"

#include "core/color_manager.h"
#include "core/match_access.h"
#include "core/score_manager.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/scene/world.h"

namespace game {

void TapToKillAndScore::OnStart() {
    if (ScoreManager* ledger = Ledger()) {
        // Each object draws its own ID here; without a ledger the ID it was given stays.
        myPlayerID = ledger->GetNewPlayerID();
    }
    SetIDAndColor(myPlayerID, ColorManager::PlayerColor(myPlayerID));
}

void TapToKillAndScore::SetIDAndColor(int id, const engine::Color& c) {
    myPlayerID = id;
    auto* sprite = GetComponent<engine::SpriteRenderer>();
    // A sprite faded to an alpha of 0.5 stays at 0.5 in the new colour; without a sprite the alpha
    // of c is used.
    const float alpha = sprite != nullptr ? sprite->color.a : c.a;
    myColor = c.WithAlpha(alpha);
    if (sprite != nullptr) {
        sprite->color = myColor;
    }
}

void TapToKillAndScore::ClickObject() {
    // Two fingers on one object in the same frame must not score it twice.
    if (!IsActiveAndEnabled() || GetObject().IsDestroyed()) {
        return;
    }
    if (ScoreManager* ledger = Ledger()) {
        ledger->IncreasePlayerScore(myPlayerID, 1);
    }
    if (const engine::Object* effect = optionalKillParticles.Get()) {
        engine::Object& clone =
            GetWorld().Clone(*effect, GetTransform().Position(), engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (auto* sprite = clone.GetComponent<engine::SpriteRenderer>()) {
            sprite->color = myColor.WithAlpha(sprite->color.a);
        }
        if (auto* particles = clone.GetComponent<engine::ParticleSystem>()) {
            // The start colour is reset as a whole before it is set, so nothing of the prefab's
            // own gradient remains.
            particles->startColor = engine::MinMaxGradient{};
            particles->startColor.color = myColor.WithAlpha(1.0f);
        }
    }
    // Destruction comes last because the steps above still need the position and colour; it is
    // also what the check at the top sees on a second tap.
    GetWorld().Destroy(GetObject());
}

} // namespace game
