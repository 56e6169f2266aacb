/*
 * Runs a countdown as a routine, then starts the match and destroys its own object.
 * CountDownAndStart shows each number and awaits WaitRealSecondsUnlessPaused before the next step.
 * That wait reads GamePause every frame, so a pause stretches whatever is on display.
 */
#include "core/match_countdown.h"

#include "core/game_pause.h"
#include "core/win_condition_manager.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/graphic.h"

#include <string>

namespace game {

void MatchCountdown::OnStart() {
    StartRoutine(CountDownAndStart());
}

void MatchCountdown::Show(const std::string& text) {
    if (engine::Text* display = GetComponent<engine::Text>()) {
        display->SetText(text);
    }
}

engine::Routine MatchCountdown::WaitRealSecondsUnlessPaused(double wait) {
    const GamePause& pause = GetWorld().GetSystem<GamePause>();
    double waited = 0.0;
    while (waited < wait) {
        co_await engine::NextFrame();
        if (!pause.Paused()) {
            // Unscaled time still advances at time scale 0, where scaled time would leave the
            // count stuck.
            waited += GetWorld().GetTime().unscaledDeltaTime;
        }
    }
}

engine::Routine MatchCountdown::CountDownAndStart() {
    // With seconds at 3 it shows 3, 2 and 1; with 0 or less the match starts at once.
    for (int left = seconds; left > 0; --left) {
        Show(std::to_string(left));
        co_await WaitRealSecondsUnlessPaused(1.0);
    }
    started_ = true;
    if (WinConditionManager* judge = GetWorld().FindFirst<WinConditionManager>()) {
        judge->StartGame();
    }
    Show(goText);
    co_await WaitRealSecondsUnlessPaused(goSeconds);
    GetWorld().Destroy(GetObject());
}

} // namespace game
