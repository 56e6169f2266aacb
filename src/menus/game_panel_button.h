#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

#include <string>

namespace game {

// The header button of a foldable part of the game list: folds its sub-panel open and shut, turns the arrow to
// match, and remembers the choice across launches under its own settings key.
class GamePanelButton : public engine::Component {
public:
    engine::Ref<engine::Object> mySubPanel;
    engine::Ref<engine::Object> dropDownArrow;
    std::string saveOpenClosedPrefName = "EasyGamesPanel";

    void OnStart() override;

    void OpenClosePanel();
};

} // namespace game
