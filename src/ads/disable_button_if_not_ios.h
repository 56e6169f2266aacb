#pragma once

#include "engine/scene/component.h"

namespace game {

// Keeps its object (a button) only on Apple's mobile platform.
class DisableButtonIfNotIOS : public engine::Component {
public:
    void OnStart() override;
};

} // namespace game
