#pragma once

#include "engine/scene/component.h"

namespace game {

// Marks the gameplay panel of a scene by its presence alone.
class GameplayPanelTag : public engine::Component {};

} // namespace game
