/*
 * Plays one send control on a timer. OnUpdate counts down to a random moment and calls Decide,
 * which compares the two buildings known to the DotWars_MoveButton on the same object. When its
 * own holds more, SendWaves starts as a routine and runs on beside the timer.
 */
#include "games/dot_wars/dot_wars_bot.h"

#include "core/player_count_manager.h"
#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "games/dot_wars/dot_wars_building.h"
#include "games/dot_wars/dot_wars_move_button.h"

namespace game {

void DotWars_Bot::OnStart() {
    currentCheckTime = engine::Random::Range(minCheckTime, maxCheckTime);
    moveButton = engine::Ref<DotWars_MoveButton>(GetComponent<DotWars_MoveButton>());
    if (disableIfMoreThanOnePlayer && PlayerCountManager::CurrentNumberOfPlayers() > 1) {
        SetEnabled(false);
    }
}

void DotWars_Bot::OnUpdate() {
    currentCheckTime -= GetTime().deltaTime;
    if (currentCheckTime > 0) {
        return;
    }
    currentCheckTime = engine::Random::Range(minCheckTime, maxCheckTime);
    Decide();
}

bool DotWars_Bot::OwnedByComputerSlot() const {
    const DotWars_MoveButton* button = moveButton.Get();
    const DotWars_Building* building = button != nullptr ? button->myBuilding.Get() : nullptr;
    return building != nullptr && building->buildingPlayerID >= 1;
}

void DotWars_Bot::Decide() {
    const DotWars_MoveButton* button = moveButton.Get();
    if (button == nullptr || !OwnedByComputerSlot()) {
        return;
    }
    const DotWars_Building* building = button->myBuilding.Get();
    const DotWars_Building* target = button->targetBuilding.Get();
    if (target != nullptr && target->currentDotAmount < building->currentDotAmount) {
        StartRoutine(SendWaves());
    }
}

engine::Routine DotWars_Bot::SendWaves() {
    // Waves go out at 0, 0.25 and 0.5 seconds, so with the default minCheckTime of 1 they are all
    // sent before the next decision.
    for (int wave = 0; wave < kWaves; ++wave) {
        // Asked again for each wave, because the building can change hands during a pause.
        if (OwnedByComputerSlot()) {
            if (DotWars_MoveButton* button = moveButton.Get()) {
                button->SendDotsToTarget();
            }
        }
        co_await engine::WaitForSeconds(kWavePause);
    }
}

} // namespace game
