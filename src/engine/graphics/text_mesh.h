#pragma once

#include <string>

#include "engine/core/color.h"
#include "engine/graphics/renderer.h"
#include "engine/render/text_renderer.h"

namespace engine {

/// A text label in the world, drawn upright facing the camera; colour tags (<color=red>..</color>) are honoured.
class TextMesh : public Renderer {
public:
    std::string text;                             ///< The label, with optional colour tags and line breaks.
    float characterSize = 0.5f;                   ///< Font size in world units (times the object's scale y).
    TextAnchor anchor = TextAnchor::MiddleCenter; ///< Point of the block at the object's position.
    HAlign alignment = HAlign::Centre;            ///< Alignment of the lines within the block.
    Color color = Color::White();                 ///< Colour outside colour tags; its alpha fades the whole label.
    bool bold = false;                            ///< Bold face.
    bool richText = true;                         ///< Parse colour tags.

    /// Draws the label upright at the object's position.
    void Draw(RenderContext& context) override;
};

} // namespace engine
