#pragma once

#include "engine/scene/component.h"

namespace game {

// Marks a menu text whose font follows the menu's one font.
class MenuText : public engine::Component {};

} // namespace game
