#pragma once

namespace engine {

class Registry;

/// Registers the user-interface components (RectTransform, Canvas, graphics, widgets, layouts) and their enums.
void RegisterUi(Registry& registry);

} // namespace engine
