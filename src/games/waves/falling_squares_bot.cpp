/*
 * Clicks the lowest square of its own player after random pauses, as long as the square lies
 * within the height band.
 */
#include "games/waves/falling_squares_bot.h"

#include "engine/core/random.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "games/waves/falling_squares_square.h"

namespace game {

void FallingSquares_Bot::OnUpdate() {
    cooldown_ -= GetTime().deltaTime;
    if (cooldown_ > 0) {
        return;
    }
    // Drawn before the search, so a look that finds no square also costs a full pause.
    cooldown_ = engine::Random::Range(minReactionSeconds, maxReactionSeconds);
    FallingSquares_Square* lowest = nullptr;
    for (FallingSquares_Square* square : GetWorld().FindAll<FallingSquares_Square>()) {
        const float y = square->GetTransform().Position().y;
        // Both ends of the band count as inside.
        if (square->myPlayerID != myID || y < lowestY || y > highestY) {
            continue;
        }
        if (lowest == nullptr || y < lowest->GetTransform().Position().y) {
            lowest = square;
        }
    }
    if (lowest != nullptr) {
        lowest->ClickObject();
    }
}

} // namespace game
