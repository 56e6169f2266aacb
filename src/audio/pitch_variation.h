#pragma once

// Gives the object's sound a random pitch near 1 when it starts, and optionally a new one every half second of
// scaled time, so that repeated effects do not all sound the same.

#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/routine.h"

namespace game {

class PitchVariation : public engine::Component {
public:
    float minValue = 0.95f;
    float maxValue = 1.05f;
    bool keepSwitching = false;

    void OnStart() override;

private:
    engine::Routine KeepSwitchingPitch();
    void SetRandomPitch();

    engine::Ref<engine::AudioSource> myAudio;
};

} // namespace game
