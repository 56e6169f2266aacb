#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

#include <cstdint>

namespace game {

// Remembers how many people share the device (one to six). It lives for the whole app: the first instance survives
// every scene load, later copies remove themselves, and the choice is kept in the settings store under "PlayerCount".
class PlayerCountManager : public engine::Component {
public:
    enum class PlayerCountEnum : int32_t {
        onePlayer = 0,
        twoPlayer = 1,
        threePlayer = 2,
        fourPlayer = 3,
        fivePlayer = 4,
        sixPlayer = 5,
    };

    static inline engine::Ref<PlayerCountManager> Instance;

    PlayerCountEnum playerCount = PlayerCountEnum::onePlayer;
    bool loadFromSavedSettings = true;

    void OnCreate() override;

    int GetPlayerCount0To5() const;
    int GetNumberOfPlayers() const;
    void SetPlayerCountEnum(PlayerCountEnum count);
    void SetPlayerCount(int countFrom1To6);
    void SavePlayerCountToPrefs();
    void LoadPlayerCount();

    /// Player-count index of the live instance; without one (a game scene started on its own) the stored choice,
    /// two players when nothing is stored, as a freshly created manager would read it.
    static int CurrentPlayerCount0To5();
    /// Number of players (1..6) by the same rule.
    static int CurrentNumberOfPlayers();
};

} // namespace game
