#pragma once

#include "engine/scene/component.h"

namespace game {

// Marks a circle of the shrinking-circle game; it has no fields and does nothing.
class ShrinkingCircle_Circle : public engine::Component {};

} // namespace game
