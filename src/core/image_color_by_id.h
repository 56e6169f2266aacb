#pragma once

#include "engine/scene/component.h"

namespace game {

// Paints the UI image of its object in a player's colour once, on start: the owner found above it when asked to
// search, else its own playerID.
class ImageColorByID : public engine::Component {
public:
    bool canFindIDInParent = false;
    int playerID = 0;

    void OnStart() override;
};

} // namespace game
