#pragma once

#include "engine/core/color.h"

namespace engine {

/// A component with a colour that animation clips may drive (user-interface graphics; sprite drawers may join).
class ColorTarget {
public:
    virtual ~ColorTarget() = default;
    /// Current colour.
    virtual Color GetColor() const = 0;
    /// Replaces the colour.
    virtual void SetColor(const Color& color) = 0;
};

} // namespace engine
