/*
 * Draws a pitch between minValue and maxValue at start and, with keepSwitching, after each
 * interval.
 */
#include "audio/pitch_variation.h"

#include "engine/core/random.h"

namespace game {

namespace {

constexpr double kSwitchInterval = 0.5;

} // namespace

void PitchVariation::OnStart() {
    myAudio = engine::Ref<engine::AudioSource>(GetComponent<engine::AudioSource>());
    if (!myAudio) {
        return;
    }
    SetRandomPitch();
    if (keepSwitching) {
        StartRoutine(KeepSwitchingPitch());
    }
}

void PitchVariation::SetRandomPitch() {
    if (myAudio) {
        myAudio->pitch = engine::Random::Range(minValue, maxValue);
    }
}

engine::Routine PitchVariation::KeepSwitchingPitch() {
    // Clearing the flag during a wait still allows one last draw; setting it after the start
    // begins no new routine.
    while (keepSwitching) {
        co_await engine::WaitForSeconds(kSwitchInterval);
        SetRandomPitch();
    }
}

} // namespace game
