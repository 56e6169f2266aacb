#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/ui/graphic.h"

#include <vector>

namespace engine {

class RectTransform;

/// Places the active children of its object in a column or a row: padding inside the own rectangle (left, right,
/// top, bottom), spacing between children, alignment of the block, and optionally sizing the children to fill.
/// The user-interface system rebuilds every layout before pointers are handled and before drawing; ForceRebuild
/// places the children at once.
class LayoutGroup : public Component {
public:
    Vec4 padding{0.0f, 0.0f, 0.0f, 0.0f};              ///< Left, right, top, bottom, canvas units.
    float spacing = 0.0f;                              ///< Gap between neighbours.
    TextAnchor childAlignment = TextAnchor::UpperLeft; ///< Where the block sits when it is smaller than the space.
    bool childControlWidth = false;                    ///< Set the children's widths.
    bool childControlHeight = false;                   ///< Set the children's heights.
    bool childForceExpandWidth = true;                 ///< Share spare width among the children.
    bool childForceExpandHeight = true;                ///< Share spare height among the children.
    bool reverseArrangement = false;                   ///< Place the last child first.

    /// Places the children now.
    void ForceRebuild();
    /// Size the children need with padding and spacing, canvas units.
    Vec2 PreferredSize() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    virtual bool IsVertical() const = 0;

private:
    std::vector<RectTransform*> Children() const;
};

/// Children top to bottom.
class VerticalLayoutGroup : public LayoutGroup {
protected:
    bool IsVertical() const override { return true; }
};

/// Children left to right.
class HorizontalLayoutGroup : public LayoutGroup {
protected:
    bool IsVertical() const override { return false; }
};

/// Whether a content size fitter sets an axis.
enum class FitMode { Unconstrained, PreferredSize };

/// Sizes its own rectangle to the preferred size of the layout group on the same object (a growing list).
class ContentSizeFitter : public Component {
public:
    FitMode horizontalFit = FitMode::Unconstrained; ///< Width rule.
    FitMode verticalFit = FitMode::Unconstrained;   ///< Height rule.

    /// Applies the rule now.
    void Fit();
};

} // namespace engine
