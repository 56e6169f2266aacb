/*
 * Taps a bar through a coroutine that is started once and loops without an end of its own.
 */
#include "games/tap_race/tap_race_bot.h"

#include "engine/core/random.h"
#include "games/tap_race/increase_slider_value.h"

namespace game {

void TapRace_Bot::OnStart() {
    StartRoutine(KeepTapping());
}

engine::Routine TapRace_Bot::KeepTapping() {
    co_await engine::WaitForSeconds(engine::Random::Range(0.2f, 0.5f));
    while (true) {
        co_await engine::WaitForSeconds(engine::Random::Range(minSpeed, maxSpeed));
        // Looked up after each wait, since the bar may be gone by then.
        if (IncreaseSliderValue* bar = mySliderScript.Get()) {
            bar->IncreaseValue();
        }
    }
}

} // namespace game
