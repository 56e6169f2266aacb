#pragma once

// Lets its object survive scene loads (app-wide helpers placed in the first scene).

#include "engine/scene/component.h"

namespace game {

class BehaviourKeepAcrossScenes : public engine::Component {
public:
    void OnStart() override;
};

} // namespace game
