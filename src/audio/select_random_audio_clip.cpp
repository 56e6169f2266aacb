/*
 * Draws a clip, puts it on the object's audio source and plays it, doing nothing without a source
 * or clips.
 */
#include "audio/select_random_audio_clip.h"

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"

namespace game {

void SelectRandomAudioClip::OnStart() {
    SelectClip();
}

void SelectRandomAudioClip::SelectClip() {
    auto* source = GetComponent<engine::AudioSource>();
    if (source == nullptr || availableClips.empty()) {
        return;
    }
    // Three clips give index 0, 1 or 2.
    const int index = engine::Random::Range(0, static_cast<int>(availableClips.size()));
    source->clip = availableClips[static_cast<size_t>(index)];
    source->Play();
}

} // namespace game
