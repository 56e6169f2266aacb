#pragma once

#include "engine/scene/component.h"
#include "engine/scene/routine.h"

#include <string>

namespace game {

// The game-over panel's way out: when the players restart or leave after a match, an interstitial may show first
// (on the scheduler's schedule); the scene loads once it is closed. No ad is asked for at any other time, so none
// ever covers a match being played.
class ShowAdBetweenMatches : public engine::Component {
public:
    /// Interstitial if due, then the same game again (through the object's RestartLevel when it has one).
    void RestartAfterAd();
    /// Interstitial if due, then the scene levelName (through the object's LoadLevel when it has one).
    void LoadLevelAfterAd(std::string levelName);

private:
    engine::Routine WaitForAdThenLoad(std::string levelName, bool restart);
    void Load(const std::string& levelName, bool restart);
    void Begin(std::string levelName, bool restart);
    bool MatchIsOver() const;

    bool leaving_ = false;
};

} // namespace game
