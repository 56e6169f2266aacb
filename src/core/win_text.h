#pragma once

#include "engine/core/color.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/routine.h"
#include "engine/ui/graphic.h"

#include <string>
#include <vector>

namespace game {

// The announcement on the game-over panel. It names the players of the result in their own colours with their score
// and the match clock ("The computer" for the opponent of one person); several winners are shown one after another,
// each fading in and out, in real time so that the cycle goes on while the game stands still.
class WinText : public engine::Component {
public:
    std::vector<std::string> winTexts;

    void SetScoreText(const std::vector<int>& playerIDs, const std::vector<int>& playerScores, float time);
    void SetScoreTextLastManStanding(int playerID, float time);
    void SetScoreTextLastManStanding(int playerID, int playerScore, float time);
    void SetScoreTextAllPointsLost(int playerID, float time);
    void SetScoreTextLastPlayerLost(int playerID, float time);
    engine::Routine DisplayWinTexts();

    /// "<color=#RRGGBB>" of a player ID's colour (white outside the colour table).
    static std::string ColorTag(int playerID);
    /// The sentence of one winner with his score.
    static std::string WinnerSentence(int playerID, int score, float time);
    /// Shown when a highest-score ending finds nobody at or above zero.
    static std::string NoWinnerSentence(float time);

private:
    engine::Text* TextDisplay();
    void Show(const std::string& sentence);
    void StopCycle();

    int timeForText = 2;
    float pingPongTime = 0;
    int currentIndex = 0;
    engine::Ref<engine::Text> myText;
    engine::Color fullColor;
    engine::Color lowColor;
    bool cycling_ = false;
};

} // namespace game
