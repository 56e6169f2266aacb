#pragma once

#include "core/player_count_manager.h"
#include "engine/core/color.h"
#include "engine/scene/component.h"

namespace game {

// A player-count choice button of the menu: sets the number of players and stores it for the next launch. Its image
// shows whether its count is the chosen one (after the menu's colour scheme, so the highlight stays on top of it).
class SetPlayerCountButton : public engine::Component {
public:
    PlayerCountManager::PlayerCountEnum playerCount = PlayerCountManager::PlayerCountEnum::onePlayer;
    engine::Color normalColor = engine::Color::FromBytes(0x31, 0x3B, 0x5C);
    engine::Color chosenColor = engine::Color::FromBytes(0xFF, 0x8A, 0x3D);

    void OnLateUpdate() override;

    void SetPlayersViaCountManager();
};

} // namespace game
