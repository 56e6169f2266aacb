#pragma once

#include "synth.h"

#include <string>
#include <vector>

namespace sound_gen {

/// A generated sound and where it goes below the output folder ("sfx/score_1.wav", "music/menu_loop.ogg").
struct NamedSound {
    std::string path;
    Sound sound;
};

/// Every sound effect, mono, level-matched.
std::vector<NamedSound> MakeEffects();
/// Every music loop, stereo, seamlessly looping, level-matched.
std::vector<NamedSound> MakeMusic();

} // namespace sound_gen
