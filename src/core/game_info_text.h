#pragma once

#include "core/win_condition_manager.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <string>

namespace game {

// A label of the rules panel: the game's name, or its rules followed by a sentence that states how this match is won.
class GameInfoText : public engine::Component {
public:
    enum class GameInfoTextType : int32_t {
        GameName = 0,
        GameInfo = 1,
    };

    GameInfoTextType myTextType = GameInfoTextType::GameInfo;

    void OnStart() override;

    /// The sentence appended to the rules for a condition, with its leading blank.
    static std::string WinConditionSentence(WinConditionManager::WinCondition condition, int scoreToReach,
                                            float gameOverTimer);
};

} // namespace game
