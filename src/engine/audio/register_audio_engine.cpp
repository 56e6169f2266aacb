/*
 * Binds the names used for AudioSource's fields and operations to its members through one chained
 * registration.
 */
#include "engine/audio/register_audio_engine.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/registry.h"

namespace engine {

void RegisterAudioEngine(Registry& registry) {
    // The strings are separate from the C++ names: the operation "PlayOneShot" runs
    // PlayOneShotPath. Renaming a member leaves the registered name as it was, while changing a
    // string changes what callers must use.
    registry.Component<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute)
        .Field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup)
        .Operation("Play", &AudioSource::Play)
        .Operation("Stop", &AudioSource::Stop)
        .Operation("Pause", &AudioSource::Pause)
        .Operation("UnPause", &AudioSource::UnPause)
        .Operation("PlayOneShot", &AudioSource::PlayOneShotPath);
}

} // namespace engine
