#pragma once

#include "engine/scene/component.h"
#include "engine/scene/event_list.h"
#include "engine/scene/handle.h"

#include <cstdint>
#include <vector>

namespace game {

class TimeLeftText;

// The judge of one match. It prepares the match for its win condition (target, countdown, lives or starting
// points), keeps the match clock, and whenever it is asked decides whether the match is over. At the end it has the
// result announced, runs the end event list, opens the game-over panel and plays the end sound, once; every later
// check does nothing.
class WinConditionManager : public engine::Component {
public:
    enum class WinCondition : int32_t {
        ScoreReached = 0,
        TimeOverHighestScore = 1,
        LastManStanding = 2,
        EveryoneDead = 3,
        AllPointsLost = 4,
        LastToReachScoreLoses = 5,
    };

    enum class ShowLivesOrScore : int32_t {
        Lives = 0,
        Score = 1,
        Health = 2,
    };

    static inline engine::Ref<WinConditionManager> Instance;

    WinCondition myWinCondition = WinCondition::ScoreReached;
    int scoreToReach = 20;
    float gameOverTimer = 30;
    int playerLives = 1;
    bool multiplyLivesByPlayerCount = false;
    ShowLivesOrScore showLivesOrScore = ShowLivesOrScore::Score;
    engine::EventList startGameMethods;
    engine::EventList onGameEndMethods;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

    void StartGame();
    std::vector<int> CheckWinCondition();
    /// CheckWinCondition for event lists, which cannot take a result.
    void Check();
    void EndGameWithHighestScores();
    void SetWinText();
    void SetWinTextOnePlayer(bool withScore);
    void SetWinTextAllPointsLost();
    void SetWinTextLastPlayerLost();
    void ShowGameOverPanel();

    /// True once the match has ended.
    bool GameEnded() const { return gameEnded; }
    /// Seconds of scaled time since the judge's first frame.
    float MatchTime() const { return time; }

private:
    void EndSequence();
    class WinText* FindWinText() const;

    std::vector<int> winningIDs;
    std::vector<int> winningScores;
    float time = 0;
    engine::Ref<TimeLeftText> timeLeftText;
    bool gameEnded = false;
    // Guards the end sequence against a check asked for by one of its own event-list entries.
    bool ending_ = false;
};

} // namespace game
