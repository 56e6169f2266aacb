#include "core/time_manager.h"

#include "core/game_pause.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"

#include <cmath>

namespace game {

namespace {

constexpr float kSnapDistance = 0.03f;

} // namespace

void TimeManager::OnStart() {
    GetWorld().GetTime().timeScale = startTimeScale;
}

void TimeManager::GoToNormalTimeScale() {
    // Two ramps side by side would double the rate.
    StopAllRoutines();
    StartRoutine(AdaptTimeScaleToNormal());
}

void TimeManager::StopTime() {
    GetWorld().GetTime().timeScale = 0;
}

engine::Routine TimeManager::AdaptTimeScaleToNormal() {
    engine::Time& clock = GetWorld().GetTime();
    const GamePause& pause = GetWorld().GetSystem<GamePause>();
    while (clock.timeScale != 1.0f) {
        if (pause.Paused()) {
            // The pause gives back the scale it found; the ramp goes on from there afterwards.
            co_await engine::NextFrame();
            continue;
        }
        if (timeNeededToAdapt <= 0) {
            clock.timeScale = 1.0f;
            break;
        }
        const float step = clock.unscaledDeltaTime / timeNeededToAdapt;
        // Never step past 1: a long frame would otherwise swing the scale back and forth around it.
        if (clock.timeScale < 1.0f) {
            clock.timeScale = std::min(clock.timeScale + step, 1.0f);
        } else {
            clock.timeScale = std::max(clock.timeScale - step, 1.0f);
        }
        if (std::fabs(clock.timeScale - 1.0f) < kSnapDistance) {
            clock.timeScale = 1.0f;
        }
        co_await engine::NextFrame();
    }
}

} // namespace game
