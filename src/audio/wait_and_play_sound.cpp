/*
 * Waits waitingTime seconds from the start, then looks up the object's source and plays audioclip
 * if there is one.
 */
#include "audio/wait_and_play_sound.h"

#include "engine/audio/audio_source.h"

namespace game {

void WaitAndPlaySound::OnStart() {
    StartRoutine(WaitAndPlay());
}

engine::Routine WaitAndPlaySound::WaitAndPlay() {
    co_await engine::WaitForSeconds(waitingTime);
    if (auto* source = GetComponent<engine::AudioSource>()) {
        source->PlayOneShot(audioclip);
    }
}

} // namespace game
