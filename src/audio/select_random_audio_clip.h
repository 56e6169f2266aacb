#pragma once

// Plays one clip drawn at random from a list when the object starts, for effects that should vary each time.

#include "engine/audio/audio_assets.h"
#include "engine/scene/component.h"

#include <vector>

namespace game {

class SelectRandomAudioClip : public engine::Component {
public:
    std::vector<engine::AudioClipAsset> availableClips;

    void OnStart() override;
    /// Makes a clip drawn uniformly from availableClips the source's clip and plays it.
    void SelectClip();
};

} // namespace game
