#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/routine.h"

namespace game {

class DotWars_MoveButton;

// The computer player on one send control: every one to five seconds it looks whether its building, when owned by
// player 1 or above, holds more dots than the neighbour, and then sends three waves a quarter second apart.
class DotWars_Bot : public engine::Component {
public:
    /// Pause between two waves of one attack, seconds.
    static constexpr float kWavePause = 0.25f;
    static constexpr int kWaves = 3;

    float minCheckTime = 1;
    float maxCheckTime = 5;
    bool disableIfMoreThanOnePlayer = true;

    void OnStart() override;
    void OnUpdate() override;

    /// One decision: attack when the building holds more dots than the neighbour.
    void Decide();
    /// Seconds until the next decision.
    float CurrentCheckTime() const { return currentCheckTime; }

private:
    bool OwnedByComputerSlot() const;
    engine::Routine SendWaves();

    float currentCheckTime = 1;
    engine::Ref<DotWars_MoveButton> moveButton;
};

} // namespace game
