#pragma once

#include "engine/audio/audio_assets.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

#include <vector>

namespace game {

// The score ledger of one match: per player slot a score, a number of lives and a health value. After every change it
// refreshes the score counters, asks the scene's judge whether the match is over and plays a score sound. It also
// hands out player IDs, in balance, to objects spawned for any of the players.
//
// Slot IDs at or above an array's length are ignored by the changing operations, so that objects of players who do
// not play score for nobody. The operations named in the table of negative IDs throw std::out_of_range and leave the
// ledger unchanged; the host logs the fault and abandons only that callback.
class ScoreManager : public engine::Component {
public:
    static inline engine::Ref<ScoreManager> Instance;

    std::vector<int> playerScores;
    std::vector<int> playerLives;
    std::vector<int> playerHealths;
    bool allowBotIfOnlyOnePlayer = true;
    bool keepSpawnedIDBalanced = true;
    bool allowUnusedPlayerIDs = true;
    engine::AudioClipAsset gameOverSound;
    /// One is drawn for every change; an empty list plays nothing.
    std::vector<engine::AudioClipAsset> scoreSounds;
    std::vector<int> playerIDsChosen;

    void OnCreate() override;
    void OnStart() override;

    void IncreasePlayerScore(int playerIndex, int value);
    void DecreasePlayerScore(int playerIndex, int value);
    int IncreasePlayerLives(int playerIndex, int value);
    int DecreasePlayerLives(int playerIndex, int value);
    int IncreasePlayerHealth(int playerIndex, int value);
    int DecreasePlayerHealth(int playerIndex, int value);
    void SetPlayerHealthToValue(int playerID, int value);
    int GetPlayerScore(int playerID) const;
    int GetPlayerLives(int playerID) const;
    int GetPlayerHealth(int playerID) const;
    void SetAllPlayerScoresToValue(int value);
    void SetAllPlayerLivesToValue(int value);
    void SetAllPlayerHealthsToValue(int value);
    std::vector<int> GetIDsOfLivingPlayers() const;
    void UpdateScoreOrLivesTexts();
    int GetNewPlayerID();
    int GetNewBalancedPlayerID();
    int CreateMyIDAndColorByChance();
    void PlayGameOverSound();

    /// Sizes and zeroes the arrays for the current player count (what the start step does).
    void SizeArrays();

private:
    enum class Column { Score, Lives, Health };

    std::vector<int>& ColumnOf(Column column);
    void AfterChange();
    void Judge();
    void PlayScoreSound();

    engine::Ref<engine::AudioSource> myAudio;
};

} // namespace game
