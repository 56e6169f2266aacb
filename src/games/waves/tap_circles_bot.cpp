/*
 * Counts down a pause frame by frame, then clicks the smallest active circle belonging to its
 * player.
 */
#include "games/waves/tap_circles_bot.h"

#include "engine/core/random.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "input/tap_to_kill_and_score.h"

namespace game {

void TapCircles_Bot::OnUpdate() {
    cooldown_ -= GetTime().deltaTime;
    if (cooldown_ > 0) {
        return;
    }
    // The pause is redrawn before the search, so finding no circle costs a full pause too.
    cooldown_ = engine::Random::Range(minReactionSeconds, maxReactionSeconds);
    TapToKillAndScore* smallest = nullptr;
    for (TapToKillAndScore* circle : GetWorld().FindAll<TapToKillAndScore>()) {
        if (circle->myPlayerID != myID || !circle->IsActiveAndEnabled()) {
            continue;
        }
        // The strict comparison keeps the first circle found when scales are equal.
        if (smallest == nullptr || circle->GetTransform().LocalScale().x < smallest->GetTransform().LocalScale().x) {
            smallest = circle;
        }
    }
    if (smallest != nullptr) {
        smallest->ClickObject();
    }
}

} // namespace game
