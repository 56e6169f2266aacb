/*
 * Fills a text label once on start from the scene's InfoTextData. A GameName label takes the name
 * alone; the other kind takes the rules and, when a judge exists, the sentence for its condition.
 * That sentence uses the judge's values at that moment, and this class does not refresh it later.
 */
#include "core/game_info_text.h"

#include "core/info_text_data.h"
#include "core/number_text.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/graphic.h"

namespace game {

std::string GameInfoText::WinConditionSentence(WinConditionManager::WinCondition condition, int scoreToReach,
                                               float gameOverTimer) {
    using Condition = WinConditionManager::WinCondition;
    switch (condition) {
    case Condition::ScoreReached:
        return " Score <color=#7EE8A0>" + std::to_string(scoreToReach) + "</color> to win.";
    case Condition::TimeOverHighestScore:
        // FormatGeneral drops needless decimals: 30.0f reads "30 seconds" and 12.5f reads "12.5
        // seconds".
        return " You have <color=#7EE8A0>" + FormatGeneral(gameOverTimer) + " seconds</color>.";
    case Condition::LastManStanding:
        return " The <color=#7EE8A0>last player alive</color> wins.";
    case Condition::EveryoneDead:
        return " The <color=#7EE8A0>highest score</color> wins.";
    case Condition::AllPointsLost:
        return " The first player to lose all points loses the game.";
    case Condition::LastToReachScoreLoses:
        return " The last player loses the game.";
    }
    // Reached for a value outside the listed conditions; the empty sentence leaves the rules as
    // they are.
    return {};
}

void GameInfoText::OnStart() {
    auto* text = GetComponent<engine::Text>();
    const InfoTextData* data = GetWorld().FindFirst<InfoTextData>();
    if (text == nullptr || data == nullptr) {
        return;
    }
    if (myTextType == GameInfoTextType::GameName) {
        text->SetText(data->gameNameText);
        return;
    }
    std::string rules = data->gameInfoText;
    if (const WinConditionManager* judge = WinConditionManager::Instance.Get()) {
        rules += WinConditionSentence(judge->myWinCondition, judge->scoreToReach, judge->gameOverTimer);
    }
    text->SetText(rules);
}

} // namespace game
