#pragma once

// Shifts an object by up to 4 units in x and y of its own axes on start.

#include "engine/scene/component.h"

namespace game {

class RandomStartTranslation : public engine::Component {
public:
    void OnStart() override;
};

} // namespace game
