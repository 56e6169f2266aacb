#pragma once

#include "engine/scene/component.h"

namespace game {

// A placeholder scene data may carry on an animated object; it does nothing.
class WaitAndOpenAnimation : public engine::Component {};

} // namespace game
