/*
 * Decides when a match is over and announces the result. The start step prepares the ledger and
 * the display for the chosen condition; afterwards ledger changes and the countdown lead to
 * CheckWinCondition. A met condition fills winningIDs, sets the announcement, runs the end events
 * and opens the panel. The flags gameEnded and ending_ keep this from happening twice, even when
 * an end event changes the ledger again.
 */
#include "core/win_condition_manager.h"

#include "core/animation_manager.h"
#include "core/player_count_manager.h"
#include "core/score_manager.h"
#include "core/time_left_text.h"
#include "core/win_text.h"
#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

#include <algorithm>

namespace game {

namespace {

bool Contains(const std::vector<int>& values, int value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

} // namespace

void WinConditionManager::OnCreate() {
    Instance = RefTo(this);
}

void WinConditionManager::OnStart() {
    winningIDs.clear();
    winningScores.clear();
    // The ledger must have sized its arrays by now; filling them earlier would be undone when
    // SizeArrays zeroes them.
    ScoreManager* ledger = ScoreManager::Instance.Get();
    switch (myWinCondition) {
    case WinCondition::ScoreReached:
    case WinCondition::LastToReachScoreLoses:
        timeLeftText = engine::Ref<TimeLeftText>(GetWorld().FindFirst<TimeLeftText>());
        if (TimeLeftText* display = timeLeftText.Get()) {
            display->SetScoreText(scoreToReach);
        }
        break;
    case WinCondition::TimeOverHighestScore:
        timeLeftText = engine::Ref<TimeLeftText>(GetWorld().FindFirst<TimeLeftText>());
        if (TimeLeftText* display = timeLeftText.Get()) {
            display->UpdateText(gameOverTimer);
        }
        break;
    case WinCondition::AllPointsLost:
        if (ledger != nullptr) {
            ledger->SetAllPlayerScoresToValue(scoreToReach);
        }
        break;
    case WinCondition::LastManStanding:
    case WinCondition::EveryoneDead: {
        // With multiplication on, 3 lives and 4 players give every slot 12. A computer opponent
        // does not raise the factor, because a lone player still counts as 1.
        const int lives =
            multiplyLivesByPlayerCount ? playerLives * PlayerCountManager::CurrentNumberOfPlayers() : playerLives;
        if (ledger != nullptr) {
            ledger->SetAllPlayerLivesToValue(lives);
        }
        if (TimeLeftText* display = GetWorld().FindFirst<TimeLeftText>()) {
            display->GetObject().SetActive(false);
        }
        break;
    }
    }
}

void WinConditionManager::OnUpdate() {
    const float delta = GetTime().deltaTime;
    // Match time is counted under every condition, since the announcements report it.
    time += delta;
    if (myWinCondition != WinCondition::TimeOverHighestScore) {
        return;
    }
    gameOverTimer -= delta;
    if (TimeLeftText* display = timeLeftText.Get()) {
        display->UpdateText(gameOverTimer);
    }
    // The timer goes on falling below zero, so this call repeats each frame; the flags in
    // CheckWinCondition make the repeats harmless.
    if (gameOverTimer <= 0) {
        CheckWinCondition();
    }
}

void WinConditionManager::StartGame() {
    startGameMethods.Invoke();
}

void WinConditionManager::Check() {
    CheckWinCondition();
}

// Returns the IDs recorded by this check, or an empty list if the condition is not met, the match
// is over or its ending is under way. For the two conditions that look for a loser, the list holds
// losers.
std::vector<int> WinConditionManager::CheckWinCondition() {
    if (gameEnded || ending_) {
        return {};
    }
    ScoreManager* ledger = ScoreManager::Instance.Get();
    // Gives the reference below something to bind to without a ledger, so the loops simply see
    // zero slots.
    const std::vector<int> noScores;
    const std::vector<int>& scores = ledger != nullptr ? ledger->playerScores : noScores;
    const auto slots = static_cast<int>(scores.size());

    switch (myWinCondition) {
    case WinCondition::ScoreReached: {
        bool appended = false;
        for (int id = 0; id < slots; ++id) {
            const int score = scores[static_cast<size_t>(id)];
            // Several players can qualify in one check: a target of 10 with scores {10, 4, 12}
            // records IDs 0 and 2. The Contains test keeps an ID from being listed twice.
            if (score >= scoreToReach && !Contains(winningIDs, id)) {
                winningIDs.push_back(id);
                winningScores.push_back(score);
                appended = true;
            }
        }
        if (appended) {
            SetWinText();
            EndSequence();
        }
        break;
    }
    case WinCondition::TimeOverHighestScore:
        // Score changes also lead here while the clock is running, and they must not end a timed
        // match early.
        if (gameOverTimer <= 0) {
            EndGameWithHighestScores();
        }
        break;
    case WinCondition::LastManStanding: {
        const std::vector<int> living = ledger != nullptr ? ledger->GetIDsOfLivingPlayers() : std::vector<int>{};
        if (living.size() <= 1) {
            // An ID is recorded even when nobody is left, because SetWinTextOnePlayer announces
            // nothing for an empty list. No score is stored, as this announcement uses only the ID
            // and the time.
            winningIDs.push_back(living.empty() ? 0 : living.front());
            SetWinTextOnePlayer(false);
            EndSequence();
        }
        break;
    }
    case WinCondition::EveryoneDead:
        if (ledger == nullptr || ledger->GetIDsOfLivingPlayers().empty()) {
            engine::Log::Info("everyone dead");
            // Lives decide when the match ends, but scores decide who wins it.
            EndGameWithHighestScores();
        }
        break;
    case WinCondition::AllPointsLost: {
        bool appended = false;
        for (int id = 0; id < slots; ++id) {
            const int score = scores[static_cast<size_t>(id)];
            // Collects those who ran out. Scores of {0, 5, 0} record IDs 0 and 2, of which only
            // the first is announced.
            if (score < 1) {
                winningIDs.push_back(id);
                winningScores.push_back(score);
                appended = true;
            }
        }
        if (appended) {
            SetWinTextAllPointsLost();
            EndSequence();
        }
        break;
    }
    case WinCondition::LastToReachScoreLoses: {
        const auto reached = static_cast<int>(
            std::count_if(scores.begin(), scores.end(), [this](int score) { return score >= scoreToReach; }));
        // Ends once at most one player is short of the target. With a target of 10 and scores {12,
        // 10, 4, 11}, 3 of 4 have reached it and ID 2 is recorded as the loser.
        if (slots >= 1 && reached >= slots - 1) {
            bool appended = false;
            for (int id = 0; id < slots; ++id) {
                const int score = scores[static_cast<size_t>(id)];
                if (score < scoreToReach) {
                    winningIDs.push_back(id);
                    winningScores.push_back(score);
                    appended = true;
                }
            }
            // If everyone has reached the target there is no loser to name, and the match is left
            // running.
            if (appended) {
                SetWinTextLastPlayerLost();
                EndSequence();
            }
        }
        break;
    }
    }
    return winningIDs;
}

// Callers record the IDs and set the announcement first. ending_ is raised before the events, so a
// handler that changes the ledger cannot start a second ending; gameEnded still reads false to
// handlers and turns true only after the panel is shown.
void WinConditionManager::EndSequence() {
    ending_ = true;
    onGameEndMethods.Invoke();
    ShowGameOverPanel();
    gameEnded = true;
    ending_ = false;
}

void WinConditionManager::EndGameWithHighestScores() {
    // The match ends once: a second call (an event list, a timer) changes nothing.
    if (gameEnded || ending_) {
        return;
    }
    // Set before the events here, so handlers already see the match as ended, unlike in
    // EndSequence.
    gameEnded = true;
    ending_ = true;
    if (ScoreManager* ledger = ScoreManager::Instance.Get()) {
        int best = 0;
        for (int score : ledger->playerScores) {
            best = std::max(best, score);
        }
        for (size_t i = 0; i < ledger->playerScores.size(); ++i) {
            // Ties share the win: scores of {3, 7, 7} record IDs 1 and 2, each with 7.
            if (ledger->playerScores[i] == best) {
                winningIDs.push_back(static_cast<int>(i));
                winningScores.push_back(best);
            }
        }
    }
    SetWinText();
    onGameEndMethods.Invoke();
    ShowGameOverPanel();
    ending_ = false;
}

WinText* WinConditionManager::FindWinText() const {
    if (WinText* active = GetWorld().FindFirst<WinText>()) {
        return active;
    }
    // The announcement may sit on a panel that is still switched off when the match ends.
    const std::vector<WinText*> all = GetWorld().FindAll<WinText>(true);
    return all.empty() ? nullptr : all.front();
}

void WinConditionManager::SetWinText() {
    if (WinText* text = FindWinText()) {
        text->SetScoreText(winningIDs, winningScores, time);
    }
}

void WinConditionManager::SetWinTextOnePlayer(bool withScore) {
    WinText* text = FindWinText();
    if (text == nullptr || winningIDs.empty()) {
        return;
    }
    const int id = winningIDs.front();
    if (!withScore) {
        text->SetScoreTextLastManStanding(id, time);
        return;
    }
    // Prefers the score recorded with the win, then the ledger's current one, and shows 0 if
    // neither is available.
    int score = 0;
    if (!winningScores.empty()) {
        score = winningScores.front();
    } else if (ScoreManager* ledger = ScoreManager::Instance.Get();
               ledger != nullptr && id >= 0 && static_cast<size_t>(id) < ledger->playerScores.size()) {
        score = ledger->playerScores[static_cast<size_t>(id)];
    }
    text->SetScoreTextLastManStanding(id, score, time);
}

void WinConditionManager::SetWinTextAllPointsLost() {
    if (WinText* text = FindWinText(); text != nullptr && !winningIDs.empty()) {
        text->SetScoreTextAllPointsLost(winningIDs.front(), time);
    }
}

void WinConditionManager::SetWinTextLastPlayerLost() {
    if (WinText* text = FindWinText(); text != nullptr && !winningIDs.empty()) {
        text->SetScoreTextLastPlayerLost(winningIDs.front(), time);
    }
}

// The panel and the sound do not depend on each other: without a tagged panel or its
// AnimationManager, the game-over sound is still requested.
void WinConditionManager::ShowGameOverPanel() {
    if (engine::Object* panel = GetWorld().FindWithTag("GameOverPanel")) {
        if (AnimationManager* animation = panel->GetComponent<AnimationManager>()) {
            animation->OpenPanel();
        }
    }
    if (ScoreManager* ledger = ScoreManager::Instance.Get()) {
        ledger->PlayGameOverSound();
    }
}

} // namespace game
