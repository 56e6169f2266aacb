/*
 * Converts a label's world height into output pixels, picks a font size plus a leftover scale, and
 * hands the text to the frame's text renderer. Labels whose line alignment matches the anchor's
 * column take one direct call. Others are measured first and drawn inside a box computed from the
 * anchor.
 */
#include "engine/graphics/text_mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/camera.h"
#include "engine/render/renderer2d.h"
#include "engine/scene/transform.h"

namespace engine {

void TextMesh::Draw(RenderContext& context) {
    if (text.empty() || color.a <= 0.0f) {
        return;
    }
    const float pixels = characterSize * std::abs(GetTransform().LossyScale().y) * context.view.pixelsPerUnit;
    if (pixels < 1.0f) {
        return;
    }
    // Text is set at most 512 pixels tall and scaled up beyond that.
    constexpr float kLargestFont = 512.0f;
    const float setSize = std::min(pixels, kLargestFont);
    TextStyle style;
    style.pixelSize = static_cast<int>(std::lround(setSize));
    style.bold = bold;
    // The style stays opaque because color.a goes into the draw tint instead, which fades tagged
    // text as well.
    style.color = Color{color.r, color.g, color.b, 1.0f};
    style.richText = richText;
    // Anchors count row by row in threes: value 5 gives column 2 and row 1, so right and middle.
    const int column = static_cast<int>(anchor) % 3;
    const int row = static_cast<int>(anchor) / 3;
    style.vAlign = row == 0 ? VAlign::Top : (row == 1 ? VAlign::Middle : VAlign::Bottom);
    const HAlign blockAlign = column == 0 ? HAlign::Left : (column == 1 ? HAlign::Centre : HAlign::Right);
    style.hAlign = alignment;
    const Vec2 at = context.view.ToPixel(GetTransform().Position());
    // A height of 1024 pixels gives font 512 at scale 2; 10.4 gives font 10 at scale 1.04.
    const float scale = pixels / static_cast<float>(style.pixelSize);
    if (style.hAlign == blockAlign) {
        context.text.Draw(context.renderer, text, at, style, scale, Color{1.0f, 1.0f, 1.0f, color.a});
        return;
    }
    // Lines aligned differently from the anchor: place the block's box by the anchor, then align inside it.
    const Vec2 extent = context.text.Measure(text, style) * scale;
    // Columns 0, 1 and 2 move the box left by none, half or all of its width.
    const float left = at.x - extent.x * static_cast<float>(column) * 0.5f;
    const float top = at.y - extent.y * static_cast<float>(row) * 0.5f;
    TextStyle inBox = style;
    inBox.vAlign = VAlign::Top;
    context.text.DrawInRect(context.renderer, text, {left, top, extent.x, extent.y}, inBox, scale,
                            Color{1.0f, 1.0f, 1.0f, color.a});
}

} // namespace engine
