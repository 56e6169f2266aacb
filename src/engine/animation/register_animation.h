#pragma once

namespace engine {

class Registry;

/// Registers the Animator component and the built-in state behaviours (SetBoolOnEnter).
void RegisterAnimation(Registry& registry);

} // namespace engine
