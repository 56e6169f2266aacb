/*
 * Turns keys and a scripted demo into score, life and match-flow changes through the ledger and
 * the judge. OnStart applies the condition kept from before a reload, then schedules the demo and
 * writes the help label. OnUpdate first advances the demo and then reads the keys, passing each
 * press to one of the public methods or to the judge. Changing the condition stores it at
 * namespace scope and reloads the scene.
 */
#include "core/match_sandbox.h"

#include "core/player_count_manager.h"
#include "core/score_manager.h"
#include "core/win_condition_manager.h"
#include "engine/input/input_system.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"

#include <array>

namespace game {

namespace {

// Survives the reload that a change of condition asks for.
int g_selectedCondition = -1;
// Kept outside the component so that a reload does not play the demo again.
bool g_demoShown = false;

// ShowHelp indexes this by the numeric value of the condition, so the order must follow the enum's
// values.
constexpr std::array<const char*, 6> kConditionNames = {"ScoreReached",    "TimeOverHighestScore",
                                                        "LastManStanding", "EveryoneDead",
                                                        "AllPointsLost",   "LastToReachScoreLoses"};
// Here and in the two tables below, the position is the player ID: "3", "E" and "D" all act on
// player 2.
constexpr std::array<const char*, 6> kScoreKeys = {"1", "2", "3", "4", "5", "6"};
constexpr std::array<const char*, 6> kLifeKeys = {"Q", "W", "E", "R", "T", "Y"};
constexpr std::array<const char*, 6> kMinusKeys = {"A", "S", "D", "F", "G", "H"};

} // namespace

void MatchSandbox::OnStart() {
    WinConditionManager* judge = WinConditionManager::Instance.Get();
    // A negative selection means none was made, so the scene's own condition stays.
    if (judge != nullptr && g_selectedCondition >= 0) {
        judge->myWinCondition = static_cast<WinConditionManager::WinCondition>(g_selectedCondition);
        // Lives only mean something for the two conditions that count them.
        judge->showLivesOrScore = g_selectedCondition == 2 || g_selectedCondition == 3
                                      ? WinConditionManager::ShowLivesOrScore::Lives
                                      : WinConditionManager::ShowLivesOrScore::Score;
    }
    startedAt_ = GetTime().unscaledTime;
    demoPending_ = playDemo && !g_demoShown;
    ShowHelp();
}

void MatchSandbox::OnUpdate() {
    // With demoAfterSeconds at 2, StartGame runs after 0.5 s of real time and TwoWinners after 2
    // s.
    if (demoPending_) {
        const double sinceStart = GetTime().unscaledTime - startedAt_;
        WinConditionManager* judge = WinConditionManager::Instance.Get();
        // The rules panel shows for a moment before the demo presses play.
        if (!demoStarted_ && judge != nullptr && sinceStart >= demoAfterSeconds / 4) {
            demoStarted_ = true;
            judge->StartGame();
        }
        if (sinceStart >= demoAfterSeconds) {
            demoPending_ = false;
            g_demoShown = true;
            TwoWinners();
        }
    }
    // Placed after the demo, which therefore also runs in a world without an input system.
    const engine::InputSystem* input = GetWorld().FindSystem<engine::InputSystem>();
    if (input == nullptr) {
        return;
    }
    for (int id = 0; id < 6; ++id) {
        const auto slot = static_cast<size_t>(id);
        if (input->GetKeyDown(kScoreKeys[slot])) {
            AddPoint(id);
        }
        if (input->GetKeyDown(kMinusKeys[slot])) {
            RemovePoint(id);
        }
        if (input->GetKeyDown(kLifeKeys[slot])) {
            TakeLife(id);
        }
    }
    if (input->GetKeyDown("Space")) {
        if (WinConditionManager* judge = WinConditionManager::Instance.Get()) {
            judge->StartGame();
        }
    }
    if (input->GetKeyDown("Z")) {
        TwoWinners();
    }
    if (input->GetKeyDown("C")) {
        NextWinCondition();
    }
    if (input->GetKeyDown("Backspace")) {
        Restart();
    }
}

void MatchSandbox::AddPoint(int playerID) {
    if (ScoreManager* ledger = ScoreManager::Instance.Get()) {
        ledger->IncreasePlayerScore(playerID, 1);
    }
}

void MatchSandbox::RemovePoint(int playerID) {
    if (ScoreManager* ledger = ScoreManager::Instance.Get()) {
        ledger->DecreasePlayerScore(playerID, 1);
    }
}

void MatchSandbox::TakeLife(int playerID) {
    if (ScoreManager* ledger = ScoreManager::Instance.Get()) {
        ledger->DecreasePlayerLives(playerID, 1);
    }
}

void MatchSandbox::TwoWinners() {
    ScoreManager* ledger = ScoreManager::Instance.Get();
    WinConditionManager* judge = WinConditionManager::Instance.Get();
    // An empty score list would make last -1 and index outside the list below.
    if (ledger == nullptr || judge == nullptr || ledger->playerScores.empty()) {
        return;
    }
    // The first and the last slot tie; a single slot can only win alone.
    const auto last = static_cast<int>(ledger->playerScores.size()) - 1;
    switch (judge->myWinCondition) {
    case WinConditionManager::WinCondition::ScoreReached:
        // With a target of 10 and 3 points in the last slot, slot 0 is set to 10 and the last is
        // raised by 7. Slot 0 comes first, so it already stands at the target when the ledger
        // handles the increase.
        ledger->playerScores[0] = judge->scoreToReach;
        ledger->IncreasePlayerScore(last, judge->scoreToReach - ledger->playerScores[static_cast<size_t>(last)]);
        break;
    case WinConditionManager::WinCondition::TimeOverHighestScore:
    case WinConditionManager::WinCondition::EveryoneDead:
        // Scores, lives and timer are all set before the check, so the judge sees the tie at 5 and
        // the expired timer together.
        ledger->playerScores[0] = 5;
        ledger->playerScores[static_cast<size_t>(last)] = 5;
        ledger->SetAllPlayerLivesToValue(0);
        judge->gameOverTimer = 0;
        judge->CheckWinCondition();
        break;
    case WinConditionManager::WinCondition::LastToReachScoreLoses:
        // This condition names a single loser: every slot but the last reaches the target.
        for (int id = 0; id < last; ++id) {
            ledger->playerScores[static_cast<size_t>(id)] = judge->scoreToReach;
        }
        // Asks for an increase of 0, which passes through the ledger once after the direct writes
        // above are complete.
        ledger->IncreasePlayerScore(0, 0);
        break;
    case WinConditionManager::WinCondition::LastManStanding:
    case WinConditionManager::WinCondition::AllPointsLost:
        // These name a single slot: the first one drops out.
        ledger->DecreasePlayerLives(0, ledger->GetPlayerLives(0));
        ledger->DecreasePlayerScore(0, ledger->GetPlayerScore(0));
        break;
    }
}

void MatchSandbox::NextWinCondition() {
    // The judge's condition goes before the stored one. 5 wraps to 0, and with neither judge nor
    // selection -1 leads to 0.
    const int current = WinConditionManager::Instance ? static_cast<int>(WinConditionManager::Instance->myWinCondition)
                                                      : g_selectedCondition;
    SelectWinCondition((current + 1) % 6);
}

void MatchSandbox::SelectWinCondition(int condition) {
    if (condition < 0 || condition > 5) {
        return;
    }
    // Stored before the reload, since OnStart reads it in the reloaded scene.
    g_selectedCondition = condition;
    Restart();
}

void MatchSandbox::Restart() {
    GetWorld().LoadScene(GetWorld().ActiveSceneName());
}

// OnStart calls this after applying the stored condition, so the label names the one in force.
// Without a judge it falls back to entry 0.
void MatchSandbox::ShowHelp() {
    engine::Text* text = helpText.Get();
    if (text == nullptr) {
        return;
    }
    const WinConditionManager* judge = WinConditionManager::Instance.Get();
    const int condition = judge != nullptr ? static_cast<int>(judge->myWinCondition) : 0;
    text->SetText(std::string("Condition: <color=green>") + kConditionNames[static_cast<size_t>(condition)] +
                  "</color>  (" + std::to_string(PlayerCountManager::CurrentNumberOfPlayers()) +
                  " players)\nSpace play   1-6 +1 point   A-H -1 point   Q-Y -1 life   Z two winners   C next condition"
                  "   Backspace restart");
}

} // namespace game
