#pragma once

#include "core/player_count_manager.h"
#include "engine/scene/component.h"

namespace game {

// A player-count choice button of the menu: sets the number of players and stores it for the next launch.
class SetPlayerCountButton : public engine::Component {
public:
    PlayerCountManager::PlayerCountEnum playerCount = PlayerCountManager::PlayerCountEnum::onePlayer;

    void SetPlayersViaCountManager();
};

} // namespace game
