#pragma once

#include "engine/scene/handle.h"

#include <string>
#include <variant>

namespace engine {

/// Constant argument of an event-list entry: none, int (also enumerations), float, bool, string, object or component.
using Argument = std::variant<std::monostate, int, float, bool, std::string, Ref<Object>, Ref<Component>>;

} // namespace engine
