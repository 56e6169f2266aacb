/*
 * Freezes and resumes a world through its time scale and music level. Begin saves both before
 * changing them, and End writes the saved values back. Unloading the scene goes through End as
 * well.
 */
#include "core/game_pause.h"

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_system.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"

namespace game {

namespace {

constexpr const char* kMusicParameter = "MusicVolume";

} // namespace

void GamePause::Begin() {
    // A second Begin would save the time scale 0 set by the first, and End would then restore 0.
    if (paused_) {
        return;
    }
    paused_ = true;
    engine::Time& time = world_.GetTime();
    savedTimeScale_ = time.timeScale;
    time.timeScale = 0.0f;
    engine::AudioMixer& mixer = world_.GetSystem<engine::AudioSystem>().Mixer();
    // GetFloat fills savedMusicDecibels_ before the comparison reads it. Music too close to
    // silence for the full drop keeps its level; otherwise -6 would become -20.
    musicDucked_ = mixer.GetFloat(kMusicParameter, savedMusicDecibels_) &&
                   savedMusicDecibels_ > engine::kSilentDecibels + kMusicDuckDecibels;
    if (musicDucked_) {
        mixer.SetFloat(kMusicParameter, savedMusicDecibels_ - kMusicDuckDecibels);
    }
}

void GamePause::End() {
    if (!paused_) {
        return;
    }
    paused_ = false;
    world_.GetTime().timeScale = savedTimeScale_;
    if (musicDucked_) {
        world_.GetSystem<engine::AudioSystem>().Mixer().SetFloat(kMusicParameter, savedMusicDecibels_);
        musicDucked_ = false;
    }
}

void GamePause::OnSceneUnload(engine::World&) {
    End();
}

} // namespace game
