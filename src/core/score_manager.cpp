/*
 * Keeps scores, lives and health in parallel arrays indexed by player slot. SizeArrays gives them
 * one common length at the start step; until then they are empty, so changes are ignored and reads
 * throw. An increase or decrease alters one entry and then passes through AfterChange, which
 * refreshes the counters, lets the judge decide and plays a sound, in that order. The set
 * operations refresh the counters only, so a match can be prepared without being judged. A
 * separate tally of handed-out IDs feeds the balanced draw.
 */
#include "core/score_manager.h"

#include "audio/pitch_variation.h"
#include "core/player_count_manager.h"
#include "core/probability_picker.h"
#include "core/score_text.h"
#include "core/win_condition_manager.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

#include <numeric>
#include <stdexcept>
#include <string>

namespace game {

namespace {

constexpr float kBalanceEqualizeFactor = 50.0f;

bool InRange(const std::vector<int>& values, int id) {
    return id >= 0 && static_cast<size_t>(id) < values.size();
}

[[noreturn]] void ThrowNegative(const char* operation, int id) {
    throw std::out_of_range(std::string("ScoreManager.") + operation + ": player ID " + std::to_string(id) +
                            " is negative");
}

// Reading is stricter than changing: a slot outside the array throws instead of being ignored.
// With a single slot, ID -1 maps to slot 1 and throws as well; the message names the ID that was
// asked for, not the slot.
int ReadSlot(const std::vector<int>& values, int id, const char* operation) {
    // A negative ID reads the second slot, where the computer opponent sits.
    const int slot = id < 0 ? 1 : id;
    if (!InRange(values, slot)) {
        throw std::out_of_range(std::string("ScoreManager.") + operation + ": player ID " + std::to_string(id) +
                                " is outside the ledger of " + std::to_string(values.size()) + " slots");
    }
    return values[static_cast<size_t>(slot)];
}

} // namespace

void ScoreManager::OnCreate() {
    // The newest ledger wins. The older one is destroyed with its whole object before Instance is
    // replaced, so that two ledgers never share the scene.
    if (ScoreManager* older = Instance.Get(); older != nullptr && older != this) {
        GetWorld().DestroyImmediate(older->GetObject());
    }
    Instance = RefTo(this);
}

void ScoreManager::OnStart() {
    myAudio = engine::Ref<engine::AudioSource>(GetComponent<engine::AudioSource>());
    SizeArrays();
}

// Must run before the judge's start step fills in starting scores or lives: assign zeroes
// everything, so a later call would wipe those values.
void ScoreManager::SizeArrays() {
    const int players = PlayerCountManager::CurrentNumberOfPlayers();
    // A lone player gets a second slot for the computer opponent: 1 player with the bot allowed
    // gives 2 slots, 3 players give 3.
    const bool withBot = players == 1 && allowBotIfOnlyOnePlayer;
    const auto slots = static_cast<size_t>(withBot ? 2 : players);
    playerScores.assign(slots, 0);
    playerLives.assign(slots, 0);
    playerHealths.assign(slots, 0);
    // This tally may be longer than the ledger. With unused IDs allowed it has 6 entries whatever
    // the player count, so an ID drawn from it can lie beyond the score array, where changes are
    // ignored.
    playerIDsChosen.assign(allowUnusedPlayerIDs ? 6 : slots, 0);
}

std::vector<int>& ScoreManager::ColumnOf(Column column) {
    switch (column) {
    case Column::Lives:
        return playerLives;
    case Column::Health:
        return playerHealths;
    case Column::Score:
    default:
        return playerScores;
    }
}

// An ignored slot returns before AfterChange, so it causes no refresh, no judging and no sound.
void ScoreManager::IncreasePlayerScore(int playerIndex, int value) {
    if (playerIndex < 0) {
        ThrowNegative("IncreasePlayerScore", playerIndex);
    }
    if (!InRange(playerScores, playerIndex)) {
        return;
    }
    playerScores[static_cast<size_t>(playerIndex)] += value;
    AfterChange();
}

void ScoreManager::DecreasePlayerScore(int playerIndex, int value) {
    if (playerIndex < 0) {
        ThrowNegative("DecreasePlayerScore", playerIndex);
    }
    if (!InRange(playerScores, playerIndex)) {
        return;
    }
    // Scores have no floor, unlike lives and health: 1 minus 3 leaves -2.
    playerScores[static_cast<size_t>(playerIndex)] -= value;
    AfterChange();
}

int ScoreManager::IncreasePlayerLives(int playerIndex, int value) {
    if (playerIndex < 0) {
        ThrowNegative("IncreasePlayerLives", playerIndex);
    }
    if (!InRange(playerLives, playerIndex)) {
        return 0;
    }
    int& lives = playerLives[static_cast<size_t>(playerIndex)];
    lives += value;
    // Copied before AfterChange, because the judge may run end-of-match handlers, and one that
    // changes or resizes the array would affect this reference.
    const int result = lives;
    AfterChange();
    return result;
}

// A negative ID takes the life from slot 1, the computer opponent's, where IncreasePlayerLives
// would throw.
int ScoreManager::DecreasePlayerLives(int playerIndex, int value) {
    const int slot = playerIndex < 0 ? 1 : playerIndex;
    if (!InRange(playerLives, slot)) {
        return 0;
    }
    int& lives = playerLives[static_cast<size_t>(slot)];
    // Lives stop at zero: 1 life minus 3 gives 0.
    lives = std::max(lives - value, 0);
    const int result = lives;
    AfterChange();
    return result;
}

int ScoreManager::IncreasePlayerHealth(int playerIndex, int value) {
    if (playerIndex < 0) {
        ThrowNegative("IncreasePlayerHealth", playerIndex);
    }
    if (!InRange(playerHealths, playerIndex)) {
        return 0;
    }
    int& health = playerHealths[static_cast<size_t>(playerIndex)];
    health += value;
    const int result = health;
    AfterChange();
    return result;
}

int ScoreManager::DecreasePlayerHealth(int playerIndex, int value) {
    if (!InRange(playerHealths, playerIndex)) {
        return 0;
    }
    int& health = playerHealths[static_cast<size_t>(playerIndex)];
    health = std::max(health - value, 0);
    const int result = health;
    AfterChange();
    return result;
}

// Stores the value as given, without clamping, and neither asks the judge nor plays a sound. A
// health of 0 set here therefore ends nothing until a later check. The counters are refreshed even
// if the slot does not exist.
void ScoreManager::SetPlayerHealthToValue(int playerID, int value) {
    engine::Log::Info("set player health, id: " + std::to_string(playerID) + " value: " + std::to_string(value));
    const int slot = playerID < 0 ? 1 : playerID;
    if (InRange(playerHealths, slot)) {
        playerHealths[static_cast<size_t>(slot)] = value;
    }
    UpdateScoreOrLivesTexts();
}

int ScoreManager::GetPlayerScore(int playerID) const {
    return ReadSlot(playerScores, playerID, "GetPlayerScore");
}

int ScoreManager::GetPlayerLives(int playerID) const {
    return ReadSlot(playerLives, playerID, "GetPlayerLives");
}

int ScoreManager::GetPlayerHealth(int playerID) const {
    return ReadSlot(playerHealths, playerID, "GetPlayerHealth");
}

void ScoreManager::SetAllPlayerScoresToValue(int value) {
    std::fill(playerScores.begin(), playerScores.end(), value);
    UpdateScoreOrLivesTexts();
}

void ScoreManager::SetAllPlayerLivesToValue(int value) {
    std::fill(playerLives.begin(), playerLives.end(), value);
    UpdateScoreOrLivesTexts();
}

void ScoreManager::SetAllPlayerHealthsToValue(int value) {
    std::fill(playerHealths.begin(), playerHealths.end(), value);
    UpdateScoreOrLivesTexts();
}

// Returns slots in ascending order, the computer opponent's included: lives of {0, 2, 1} give {1,
// 2}. The judge relies on this to tell who is left.
std::vector<int> ScoreManager::GetIDsOfLivingPlayers() const {
    std::vector<int> living;
    for (size_t i = 0; i < playerLives.size(); ++i) {
        if (playerLives[i] > 0) {
            living.push_back(static_cast<int>(i));
        }
    }
    return living;
}

void ScoreManager::UpdateScoreOrLivesTexts() {
    // Switched-off counters are refreshed too, so that they are right when they show again.
    for (ScoreText* counter : GetWorld().FindAll<ScoreText>(true)) {
        counter->UpdateText();
    }
}

int ScoreManager::GetNewPlayerID() {
    if (keepSpawnedIDBalanced) {
        return CreateMyIDAndColorByChance();
    }
    // The unbalanced draw is not entered in the tally, so it has no influence on later balanced
    // draws.
    return engine::Random::Range(0, static_cast<int>(playerIDsChosen.size()));
}

int ScoreManager::GetNewBalancedPlayerID() {
    return CreateMyIDAndColorByChance();
}

// Draws an ID from the shares handed out so far and counts it, so each result shapes the next
// draw. Tallies of {2, 1, 1} make 4 in total and shares of 0.5, 0.25 and 0.25.
int ScoreManager::CreateMyIDAndColorByChance() {
    const int handedOut = std::accumulate(playerIDsChosen.begin(), playerIDsChosen.end(), 0);
    int id = 0;
    // With nothing handed out yet the shares would divide by zero, so the first ID comes from a
    // plain random range.
    if (handedOut <= 0) {
        id = engine::Random::Range(0, PlayerCountManager::CurrentPlayerCount0To5());
    } else {
        std::vector<float> shares(playerIDsChosen.size());
        for (size_t i = 0; i < shares.size(); ++i) {
            shares[i] = static_cast<float>(playerIDsChosen[i]) / static_cast<float>(handedOut);
        }
        id = ProbabilityPicker::GetIDByProbability(shares, kBalanceEqualizeFactor, true);
    }
    // An ID outside the tally is still returned, only not counted.
    if (InRange(playerIDsChosen, id)) {
        ++playerIDsChosen[static_cast<size_t>(id)];
    }
    return id;
}

void ScoreManager::PlayGameOverSound() {
    if (auto* pitch = GetComponent<PitchVariation>()) {
        pitch->SetEnabled(false);
    }
    if (engine::AudioSource* audio = myAudio.Get(); audio != nullptr && gameOverSound.IsSet()) {
        audio->PlayOneShot(gameOverSound);
    }
}

// The counters come first so that they show the new value before the judge can end the match.
// Since judging precedes the score sound, the change that ends a match starts the game-over sound
// before it.
void ScoreManager::AfterChange() {
    UpdateScoreOrLivesTexts();
    Judge();
    PlayScoreSound();
}

void ScoreManager::Judge() {
    if (WinConditionManager* judge = GetWorld().FindFirst<WinConditionManager>()) {
        judge->CheckWinCondition();
    }
}

void ScoreManager::PlayScoreSound() {
    engine::AudioSource* audio = myAudio.Get();
    if (audio == nullptr || scoreSounds.empty()) {
        return;
    }
    // The pick is used directly as an index, so the range has to exclude its upper bound: three
    // sounds give 0, 1 or 2.
    const int pick = engine::Random::Range(0, static_cast<int>(scoreSounds.size()));
    audio->PlayOneShot(scoreSounds[static_cast<size_t>(pick)]);
}

} // namespace game
