#pragma once

#include "engine/scene/component.h"

#include <string>

namespace game {

// A one-time notice ("what's new"): opens its panel a few seconds after the scene starts, once per topic key.
class UpdateInfoPanel : public engine::Component {
public:
    float initialWaitingTime = 5;
    std::string settingsUpdateString = "Update_Topic";

    void OnStart() override;

    engine::Routine WaitAndShowPanel();
};

} // namespace game
