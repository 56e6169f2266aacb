#pragma once

// Plays a sound once after a delay in scaled time (held while the game is frozen), on top of whatever the object's
// source is playing.

#include "engine/audio/audio_assets.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace game {

class WaitAndPlaySound : public engine::Component {
public:
    float waitingTime = 2.0f;
    engine::AudioClipAsset audioclip;

    void OnStart() override;

private:
    engine::Routine WaitAndPlay();
};

} // namespace game
