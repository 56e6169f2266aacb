#include "games/waves/falling_squares_square.h"

#include "core/match_access.h"
#include "core/score_manager.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/scene/world.h"

namespace game {

void FallingSquares_Square::SetIDAndColor(int id, const engine::Color& c) {
    myPlayerID = id;
    myColor = c;
    if (auto* sprite = GetComponent<engine::SpriteRenderer>()) {
        sprite->color = myColor;
    }
}

void FallingSquares_Square::ClickObject() {
    // Two fingers on one square in the same frame must not score it twice.
    if (!IsActiveAndEnabled() || GetObject().IsDestroyed()) {
        return;
    }
    if (ScoreManager* ledger = Ledger()) {
        ledger->IncreasePlayerScore(myPlayerID, 1);
    }
    GetWorld().Destroy(GetObject());
}

} // namespace game
