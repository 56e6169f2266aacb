/*
 * Shows one ledger column for one player. The start step sets the colour and decides whether the
 * counter is visible, while UpdateText, called by the ledger, reads the column chosen by the judge
 * and writes it out. Both reach the ledger and judge through their Instance references and cope
 * with either being absent.
 */
#include "core/score_text.h"

#include "core/color_manager.h"
#include "core/player_count_manager.h"
#include "core/score_manager.h"
#include "core/win_condition_manager.h"
#include "engine/core/log.h"
#include "engine/scene/object.h"

#include <string>

namespace game {

// Looks the component up on first use, because the ledger also refreshes switched-off counters,
// whose start step may not have run. Null means there is no text to write to.
engine::Text* ScoreText::TextDisplay() {
    if (!myTextMesh) {
        myTextMesh = engine::Ref<engine::Text>(GetComponent<engine::Text>());
    }
    return myTextMesh.Get();
}

void ScoreText::OnStart() {
    engine::Text* text = TextDisplay();
    if (text == nullptr) {
        return;
    }
    if (const ColorManager* colors = ColorManager::Instance.Get()) {
        text->color = colors->GetPlayerColor(playerID);
    }
    const ScoreManager* ledger = ScoreManager::Instance.Get();
    // Counter 1 stays visible for the computer opponent. With a player value of 0, the test 0 < 1
    // would otherwise hide it.
    const bool botCounter = ledger != nullptr && ledger->allowBotIfOnlyOnePlayer && playerID == 1;
    if (PlayerCountManager::CurrentPlayerCount0To5() < playerID && !botCounter) {
        text->SetEnabled(false);
    }
}

void ScoreText::UpdateText() {
    const ScoreManager* ledger = ScoreManager::Instance.Get();
    // Checking the score array covers all three columns, since SizeArrays gives them the same
    // length. Without this check the getters would throw for players who have no slot.
    if (ledger == nullptr || playerID >= static_cast<int>(ledger->playerScores.size())) {
        return;
    }
    engine::Log::Info("update score " + GetObject().name);
    const WinConditionManager* judge = WinConditionManager::Instance.Get();
    // Without a judge the counter falls back to the score.
    const auto column = judge != nullptr ? judge->showLivesOrScore : WinConditionManager::ShowLivesOrScore::Score;
    int value = 0;
    switch (column) {
    case WinConditionManager::ShowLivesOrScore::Lives:
        value = ledger->GetPlayerLives(playerID);
        break;
    case WinConditionManager::ShowLivesOrScore::Health:
        value = ledger->GetPlayerHealth(playerID);
        break;
    case WinConditionManager::ShowLivesOrScore::Score:
    default:
        value = ledger->GetPlayerScore(playerID);
        break;
    }
    if (engine::Text* text = TextDisplay()) {
        text->SetText(std::to_string(value));
    }
}

// Writes a number directly, bypassing the ledger; the next UpdateText that finds a slot replaces
// it.
void ScoreText::SetScore(int value) {
    myScore = value;
    if (engine::Text* text = TextDisplay()) {
        text->SetText(std::to_string(value));
    }
}

} // namespace game
