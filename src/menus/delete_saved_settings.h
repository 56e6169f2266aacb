#pragma once

#include "engine/scene/component.h"

namespace game {

// Wipes every remembered choice (player count, fold states, notices, ratings) as soon as it is created; placed in a
// scene that resets the app to its first-launch state.
class DeleteSavedSettings : public engine::Component {
public:
    void OnCreate() override;
};

} // namespace game
