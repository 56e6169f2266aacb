#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/routine.h"

namespace game {

class IncreaseSliderValue;

// The computer's tapper: from its start, after a short random wait, it taps its bar at a random rhythm for the rest
// of the match (every wait in scaled time, so it stands still while time does).
class TapRace_Bot : public engine::Component {
public:
    engine::Ref<IncreaseSliderValue> mySliderScript;
    /// Shortest time between two taps, seconds.
    float minSpeed = 0.11f;
    /// Longest time between two taps, seconds.
    float maxSpeed = 0.2f;

    void OnStart() override;

private:
    engine::Routine KeepTapping();
};

} // namespace game
