#pragma once

#include <string_view>

namespace game {

/// Abandons the current hook because scene data left a needed reference or part empty; the host writes one error
/// line naming the component and its object, and the game goes on.
[[noreturn]] void ThrowMissingPart(std::string_view what);

} // namespace game
